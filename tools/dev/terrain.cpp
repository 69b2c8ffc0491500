// digdrop-terrain: builds a terrain region from a text description and prints the result, or
// times the digging scenario.
//
//   digdrop-terrain dump < FILE     build the region FILE describes and print the final build
//   digdrop-terrain bench           time 400 cuts on a 64 x 48 region, print ns_per_cut
//
// FILE, one directive a line (blank lines and lines starting with '#' are skipped):
//   region W H SCALE X Y            grid points along x and y, spacing, region world position
//   fill                            the initial sand; or instead:
//   map                             then H lines, line y (y = 0 first) holding W values, x = 0
//   first circle PX PY R                  zero or more cuts, in order, world coordinates rect AX AY
//   BX BY CX CY DX DY    corners left-top, right-top, right-bottom, left-bottom
// The region is built after the fill and after every cut. A malformed line is reported with its
// number and exit code 2.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/physics_world.h"
#include "terrain/region_map.h"
#include "terrain/surface_builder.h"
#include "terrain/wall_mesh.h"

namespace {

using namespace dd;

constexpr long kMaxPoints = 1L << 24;  // a region larger than this is a typo, not a level
constexpr float kWallDepth = 0.5f;     // the walls printed with each build

struct InputError {
    int line;
    std::string message;
};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<float> ParseFloat(std::string_view word) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseInt(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The numbers after the directive word, all finite floats, exactly `count` of them.
std::vector<float> Numbers(const std::vector<std::string_view>& words, std::size_t count, int line,
                           const char* form) {
    if (words.size() != count + 1) {
        throw InputError{line, "expected '" + std::string(form) + "' (" + std::to_string(count) +
                                   " numbers), got " + std::to_string(words.size() - 1)};
    }
    std::vector<float> numbers;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::optional<float> value = ParseFloat(words[i]);
        if (!value) {
            throw InputError{line, "'" + std::string(words[i]) + "' is not a finite number (in '" +
                                       std::string(form) + "')"};
        }
        numbers.push_back(*value);
    }
    return numbers;
}

struct Region {
    RegionPlacement placement;
    DensityMap map;
    SurfaceBuilder generator;

    void Build() { generator.GenerateMesh(map, placement.scale); }
};

void ParseRegion(const std::vector<std::string_view>& words, int line, Region& region) {
    const char* form = "region W H SCALE X Y";
    if (words.size() != 6) throw InputError{line, std::string("expected '") + form + "'"};
    const std::optional<int> w = ParseInt(words[1]);
    const std::optional<int> h = ParseInt(words[2]);
    if (!w || !h || *w < 0 || *h < 0) {
        throw InputError{
            line, "W and H must be whole numbers of 0 or more (in '" + std::string(form) + "')"};
    }
    if (*w > kMaxPoints || *h > kMaxPoints || long(*w) * long(*h) > kMaxPoints) {
        throw InputError{line, "region " + std::to_string(*w) + " x " + std::to_string(*h) +
                                   " is too large (at most " + std::to_string(kMaxPoints) +
                                   " points)"};
    }
    const std::vector<float> rest =
        Numbers({words[0], words[3], words[4], words[5]}, 3, line, form);
    if (!(rest[0] > 0.0f)) throw InputError{line, "SCALE must be above 0"};
    region.placement = PlaceRegion(*w, *h, rest[0], {rest[1], rest[2]});
    region.map = DensityMap(*w, *h);
}

// Reads the description, building as it goes. Throws InputError.
void ReadRegion(std::istream& in, Region& region) {
    enum class Stage { Region, Fill, Cuts } stage = Stage::Region;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        const std::vector<std::string_view> words = Words(text);
        if (words.empty() || words[0].front() == '#') continue;
        const std::string_view verb = words[0];
        if (stage == Stage::Region) {
            if (verb != "region") {
                throw InputError{
                    line, "expected 'region W H SCALE X Y' first, got '" + std::string(verb) + "'"};
            }
            ParseRegion(words, line, region);
            stage = Stage::Fill;
        } else if (stage == Stage::Fill) {
            if (verb == "fill" && words.size() == 1) {
                FillMap(region.map);
            } else if (verb == "map" && words.size() == 1) {
                for (int y = 0; y < region.map.height; ++y) {
                    if (!std::getline(in, text)) {
                        throw InputError{line + 1, "input ended inside the map: expected " +
                                                       std::to_string(region.map.height - y) +
                                                       " more lines"};
                    }
                    ++line;
                    const std::vector<std::string_view> values = Words(text);
                    if (int(values.size()) != region.map.width) {
                        throw InputError{
                            line, "map line y = " + std::to_string(y) + " has " +
                                      std::to_string(values.size()) +
                                      " values, expected W = " + std::to_string(region.map.width)};
                    }
                    for (int x = 0; x < region.map.width; ++x) {
                        const std::optional<float> value = ParseFloat(values[x]);
                        if (!value) {
                            throw InputError{line, "map value x = " + std::to_string(x) + ": '" +
                                                       std::string(values[x]) +
                                                       "' is not a finite number"};
                        }
                        region.map(x, y) = *value;
                    }
                }
            } else {
                throw InputError{line, "expected 'fill' or 'map', got '" + text + "'"};
            }
            region.Build();
            stage = Stage::Cuts;
        } else if (verb == "circle") {
            const std::vector<float> n = Numbers(words, 3, line, "circle PX PY R");
            Cut(region.map, region.placement, {n[0], n[1], 0.0f}, n[2]);
            region.Build();
        } else if (verb == "rect") {
            const std::vector<float> n = Numbers(words, 8, line, "rect AX AY BX BY CX CY DX DY");
            Cut(region.map, region.placement, {n[0], n[1], 0.0f}, {n[2], n[3], 0.0f},
                {n[4], n[5], 0.0f}, {n[6], n[7], 0.0f});
            region.Build();
        } else {
            throw InputError{line,
                             "expected 'circle PX PY R' or 'rect AX AY BX BY CX CY DX DY', got '" +
                                 std::string(verb) + "'"};
        }
    }
    if (stage == Stage::Region) throw InputError{line + 1, "input ended before 'region'"};
    if (stage == Stage::Fill) throw InputError{line + 1, "input ended before 'fill' or 'map'"};
}

void PrintFloat(std::string& out, float value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    out.append(buffer, std::size_t(n));
}

void PrintVec3(std::string& out, glm::vec3 v) {
    PrintFloat(out, v.x);
    out += ' ';
    PrintFloat(out, v.y);
    out += ' ';
    PrintFloat(out, v.z);
    out += '\n';
}

void Dump(const Region& region) {
    const TerrainMesh& mesh = region.generator.mesh();
    std::string out;
    out += "vertices " + std::to_string(mesh.vertices.size()) + "\n";
    for (glm::vec3 v : mesh.vertices) PrintVec3(out, v);
    out += "triangles " + std::to_string(mesh.triangles.size() / 3) + "\n";
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        out += std::to_string(mesh.triangles[i]) + ' ' + std::to_string(mesh.triangles[i + 1]) +
               ' ' + std::to_string(mesh.triangles[i + 2]) + '\n';
    }
    out += "outlines " + std::to_string(mesh.outlines.size()) + "\n";
    for (const std::vector<int>& outline : mesh.outlines) {
        out += std::to_string(outline.size());
        for (int index : outline) out += ' ' + std::to_string(index);
        out += '\n';
    }
    out += "paths " + std::to_string(mesh.paths.size()) + "\n";
    for (const std::vector<glm::vec2>& path : mesh.paths) {
        out += std::to_string(path.size());
        for (glm::vec2 p : path) {
            out += ' ';
            PrintFloat(out, p.x);
            out += ' ';
            PrintFloat(out, p.y);
        }
        out += '\n';
    }
    std::vector<glm::vec3> wallVertices;
    std::vector<int> wallTriangles;
    BuildWallQuads(mesh, kWallDepth, wallVertices, wallTriangles);
    out += "walls " + std::to_string(wallVertices.size()) + ' ' +
           std::to_string(wallTriangles.size()) + "\nwallverts\n";
    for (glm::vec3 v : wallVertices) PrintVec3(out, v);
    out += "wallidx\n";
    for (std::size_t i = 0; i < wallTriangles.size(); ++i) {
        if (i > 0) out += ' ';
        out += std::to_string(wallTriangles[i]);
    }
    out += '\n';
    const DensityMap& map = region.map;
    out += "map " + std::to_string(map.width) + ' ' + std::to_string(map.height) + "\n";
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            if (x > 0) out += ' ';
            PrintFloat(out, map(x, y));
        }
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// The digging scenario: a filled 64 x 48 region of scale 0.25 at (0, 0), then 400 cuts of
// radius 1 along a slow Lissajous path, each with its full rebuild. Returns ns per cut.
// With `physics`, every build also hands its paths to a Box2D chain set, as the game's
// collider does after each cut.
double RunScenario(Region& region, PhysicsWorld* physics = nullptr) {
    region.placement = PlaceRegion(64, 48, 0.25f, {0.0f, 0.0f});
    region.map = DensityMap(64, 48);
    FillMap(region.map);
    region.generator = SurfaceBuilder();
    region.Build();
    BodyId body;
    ChainSetId chains;
    if (physics) {
        body = physics->CreateBody(BodyDef{});
        chains = physics->SetChainPaths(body, chains, region.generator.mesh().paths);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 at(float(6.0 * std::sin(0.37 * i)), float(4.5 * std::cos(0.23 * i)), 0.0f);
        Cut(region.map, region.placement, at, 1.0f);
        region.Build();
        if (physics) {
            chains = physics->SetChainPaths(body, chains, region.generator.mesh().paths);
            physics->Step(1.0f / 60.0f);  // the game steps between cuts; Box2D wants it too
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / 400.0;
}

int Bench() {
    Region region;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) runs.push_back(RunScenario(region));
    std::sort(runs.begin(), runs.end());
    const TerrainMesh& mesh = region.generator.mesh();
    std::printf("ns_per_cut %.0f\nvertices %zu\ntriangles %zu\noutlines %zu\n", runs[2],
                mesh.vertices.size(), mesh.triangles.size() / 3, mesh.outlines.size());
    // The same with the collider's Box2D chain rebuild (and the physics step) after every cut.
    std::vector<double> withPhysics;
    for (int run = 0; run < 5; ++run) {
        PhysicsWorld physics;
        withPhysics.push_back(RunScenario(region, &physics));
    }
    std::sort(withPhysics.begin(), withPhysics.end());
    std::printf("ns_per_cut_with_chains %.0f\n", withPhysics[2]);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: digdrop-terrain dump < FILE   build the described region, print it\n"
                 "       digdrop-terrain bench          time the digging scenario\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "bench") return Bench();
    if (command != "dump") return Usage();
    Region region;
    try {
        ReadRegion(std::cin, region);
    } catch (const InputError& error) {
        std::fprintf(stderr, "digdrop-terrain: line %d: %s\n", error.line, error.message.c_str());
        return 2;
    }
    Dump(region);
    return 0;
}
