/*
 * Builds surfaces from small density maps and checks them, first against shapes counted by hand
 * and then against rules that hold on random maps. A map goes into GenerateMesh and mesh() hands
 * back the result: triangles and outlines are indices into the vertices, while paths hold the
 * loops as 2D points. The boundary lies where the interpolated density reaches 0.7. Several tests
 * put more than one build through a generator, and earlier builds must not show in the mesh.
 */
#include "terrain/surface_builder.h"

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "mesh_compare.h"
#include "terrain/region_map.h"

namespace dd {
namespace {

using testing::SameMesh;

// The outermost ring stays empty and the points inside it are solid, so a 5 x 4 map holds 3 x 2
// points of sand.
DensityMap FilledMap(int width, int height) {
    DensityMap map(width, height);
    FillMap(map);
    return map;
}

// Each call uses a new generator, so no earlier build can affect the mesh. Tests that reuse or
// copy a generator compare against this result.
TerrainMesh Build(const DensityMap& map, float squareSize) {
    SurfaceBuilder generator;
    generator.GenerateMesh(map, squareSize);
    return generator.mesh();
}

void ExpectPoints(const std::vector<glm::vec2>& actual, const std::vector<glm::vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6f) << "point " << i;
    }
}

// Twice the signed area; positive for counter-clockwise in the x-right, y-up view.
float SignedArea2(const std::vector<glm::vec2>& path) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The modulo closes the loop, since a path doesn't repeat its first point as an outline
        // does. The diamond path adds 0.3 * 0.3 = 0.09 for each of its four edges: 0.36, twice its
        // area of 0.18.
        const glm::vec2 a = path[i], b = path[(i + 1) % path.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

TEST(SurfaceBuilder, SingleSolidPointGivesADiamond) {
    DensityMap map(3, 3);
    map(1, 1) = 1.0f;
    const TerrainMesh mesh = Build(map, 1.0f);

    // Grid points lie at -1, 0 and 1. Going from the empty point at -1 to the solid one at 0, the
    // density reaches 0.7 after 0.7 of the way, at -0.3; beyond the solid point it falls to 0.7
    // after 0.3.
    const float near = -1.0f + 0.7f;  // the crossings, 0.3 from the solid point
    const float far = 0.0f + 0.3f;
    ASSERT_EQ(mesh.vertices.size(), 5u);
    EXPECT_EQ(mesh.vertices[0], glm::vec3(near, 0, 0));
    EXPECT_EQ(mesh.vertices[1], glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh.vertices[2], glm::vec3(0, near, 0));
    EXPECT_FLOAT_EQ(mesh.vertices[3].y, far);
    EXPECT_FLOAT_EQ(mesh.vertices[4].x, far);
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 3, 1, 0, 1, 4, 2, 4, 1, 3}));
    EXPECT_EQ(mesh.outlines, (std::vector<std::vector<int>>{{0, 2, 4, 3, 0}}));
    ASSERT_EQ(mesh.paths.size(), 1u);
    ExpectPoints(mesh.paths[0], {{-0.3f, 0}, {0, -0.3f}, {0.3f, 0}, {0, 0.3f}});
}

TEST(SurfaceBuilder, FilledRegionHasOneOutlineAroundIt) {
    const TerrainMesh mesh = Build(FilledMap(5, 4), 1.0f);
    // 6 sand points and 10 crossings make the 16 vertices. Of the 4 x 3 squares, the 4 at the
    // corners give one triangle each and the other 8 give two: 4 + 16 = 20.
    EXPECT_EQ(mesh.vertices.size(), 16u);
    EXPECT_EQ(mesh.triangles.size(), 20u * 3);
    ASSERT_EQ(mesh.outlines.size(), 1u);
    EXPECT_EQ(mesh.outlines[0].size(), 11u);
    EXPECT_EQ(mesh.outlines[0].front(), mesh.outlines[0].back());
    ASSERT_EQ(mesh.paths.size(), 1u);
    ExpectPoints(mesh.paths[0], {{-1.3f, -0.5f},
                                 {-1, -0.8f},
                                 {0, -0.8f},
                                 {1, -0.8f},
                                 {1.3f, -0.5f},
                                 {1.3f, 0.5f},
                                 {1, 0.8f},
                                 {0, 0.8f},
                                 {-1, 0.8f},
                                 {-1.3f, 0.5f}});
}

TEST(SurfaceBuilder, HoleAndOuterBoundaryBothRunCounterClockwise) {
    DensityMap map = FilledMap(7, 7);
    map(3, 3) = 0.0f;
    const TerrainMesh mesh = Build(map, 1.0f);
    ASSERT_EQ(mesh.outlines.size(), 2u);
    ASSERT_EQ(mesh.paths.size(), 2u);
    ASSERT_EQ(mesh.paths[0].size(), 20u);
    EXPECT_NEAR(mesh.paths[0][0].x, -2.3f, 1e-6f);
    EXPECT_NEAR(mesh.paths[0][0].y, -2.0f, 1e-6f);
    ExpectPoints(mesh.paths[1], {{-0.7f, 0}, {0, -0.7f}, {0.7f, 0}, {0, 0.7f}});
    // Sand lies inside the first loop and outside the second, yet both areas must be positive, so
    // direction alone does not tell a hole from an outer edge.
    EXPECT_GT(SignedArea2(mesh.paths[0]), 0.0f);
    EXPECT_GT(SignedArea2(mesh.paths[1]), 0.0f);
}

TEST(SurfaceBuilder, NoBoundaryNoOutline) {
    struct Case {
        const char* name;
        int width, height;
        float value;
        std::size_t triangles;
    };
    // Outlines follow density crossings, so the solid map has none although its triangles end at
    // the map's edge. A single row or column has no square to fill, and the 0 x 0 map must get
    // through the build as well.
    const Case cases[] = {
        {"all below the threshold", 6, 5, 0.69f, 0},
        {"all solid, ring included", 6, 5, 1.0f, 5 * 4 * 2 * 3},
        {"one column", 1, 5, 1.0f, 0},
        {"one row", 6, 1, 1.0f, 0},
        {"nothing", 0, 0, 1.0f, 0},
    };
    for (const Case& c : cases) {
        const TerrainMesh mesh = Build(DensityMap(c.width, c.height, c.value), 0.5f);
        EXPECT_EQ(mesh.triangles.size(), c.triangles) << c.name;
        EXPECT_TRUE(mesh.outlines.empty()) << c.name;
        EXPECT_TRUE(mesh.paths.empty()) << c.name;
    }
}

DensityMap RandomMap(std::mt19937& rng, int width, int height, bool emptyRing) {
    const float levels[] = {0.0f, 0.3f, 0.6999f, 0.7f, 0.7001f, 0.85f, 1.0f};
    std::uniform_int_distribution<int> pick(0, 6);
    DensityMap map(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const bool ring = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            map(x, y) = emptyRing && ring ? 0.0f : levels[pick(rng)];
        }
    }
    return map;
}

// What holds for every map that keeps its ring empty: triangles wind clockwise, the outlines are
// closed loops that use exactly the edges belonging to one triangle, each once, and every path
// runs counter-clockwise, round sand and round holes alike.
TEST(SurfaceBuilder, OutlinesAreExactlyTheSingleTriangleEdges) {
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        const TerrainMesh mesh = Build(RandomMap(rng, 3 + round % 9, 3 + round % 7, true), 0.5f);
        const auto& v = mesh.vertices;
        std::map<std::pair<int, int>, int> uses;
        for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
            const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            const float cross =
                (v[b].x - v[a].x) * (v[c].y - v[a].y) - (v[c].x - v[a].x) * (v[b].y - v[a].y);
            // Negative means clockwise with y up. Crossings that meet in one point flatten a
            // triangle to zero area, so zero has to pass, with a little room for rounding.
            EXPECT_LE(cross, 1e-6f) << "round " << round << " triangle " << t / 3;
            // minmax puts the smaller index first, so an edge shared by two triangles counts under
            // one key whichever way each of them runs along it.
            for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, a}}) ++uses[std::minmax(p, q)];
        }
        std::set<std::pair<int, int>> single, traced;
        for (const auto& [edge, count] : uses) {
            if (count == 1) single.insert(edge);
        }
        for (const std::vector<int>& outline : mesh.outlines) {
            ASSERT_GE(outline.size(), 4u);
            EXPECT_EQ(outline.front(), outline.back());
            for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
                // insert reports false for an edge already traced, in this outline or an earlier
                // one. Comparing the sets below would not notice such a repeat.
                EXPECT_TRUE(traced.insert(std::minmax(outline[i], outline[i + 1])).second);
            }
        }
        EXPECT_EQ(traced, single) << "round " << round;
        // Counter-clockwise, or flat where values of exactly 0.7 collapse a loop onto a point.
        for (const auto& path : mesh.paths) EXPECT_GE(SignedArea2(path), 0.0f) << "round " << round;
    }
}

TEST(SurfaceBuilder, SameMapSameResult) {
    std::mt19937 rng(5);
    const DensityMap a = RandomMap(rng, 17, 13, true);
    const DensityMap b = RandomMap(rng, 17, 13, true);
    const TerrainMesh fresh = Build(a, 0.25f);

    SurfaceBuilder generator;
    generator.GenerateMesh(a, 0.25f);
    generator.GenerateMesh(a, 0.25f);
    EXPECT_TRUE(SameMesh(generator.mesh(), fresh));
    generator.GenerateMesh(b, 0.25f);
    generator.GenerateMesh(a, 0.25f);
    EXPECT_TRUE(SameMesh(generator.mesh(), fresh));
}

// A region copied with its generator (a prefab instance): the copy carries on by itself.
TEST(SurfaceBuilder, CopyCarriesOnByItself) {
    DensityMap map = FilledMap(20, 14);
    auto original = std::make_unique<SurfaceBuilder>();
    original->GenerateMesh(map, 0.5f);
    // The copy takes over the state of a finished build. The original then builds a different map
    // and is destroyed, so a copy still tied to it could show the change at (12, 7) or read freed
    // memory.
    SurfaceBuilder copy = *original;
    DensityMap other = map;
    other(12, 7) = 0.2f;
    original->GenerateMesh(other, 0.5f);
    original.reset();
    map(5, 5) = 0.1f;
    copy.GenerateMesh(map, 0.5f);
    EXPECT_TRUE(SameMesh(copy.mesh(), Build(map, 0.5f)));
}

TEST(SurfaceBuilder, UnchangedBuildKeepsTheRevision) {
    SurfaceBuilder generator;
    DensityMap map = FilledMap(9, 7);
    generator.GenerateMesh(map, 0.5f);
    const auto revision = generator.mesh().revision;
    generator.GenerateMesh(map, 0.5f);
    EXPECT_EQ(generator.mesh().revision, revision);
    map(4, 3) = 0.2f;
    generator.GenerateMesh(map, 0.5f);
    EXPECT_GT(generator.mesh().revision, revision);
}

// Values of exactly 0.7 put crossings on the grid points themselves: the paths then hold
// zero-length steps. They stay as built; once repeated points are dropped, every path is still
// a proper loop round the sand.
TEST(SurfaceBuilder, ThresholdValuesGiveZeroLengthStepsButUsableLoops) {
    std::vector<DensityMap> maps;
    maps.push_back(FilledMap(5, 4));
    maps.back()(1, 1) = 0.7f;
    maps.push_back(DensityMap(5, 5));
    for (int x = 1; x < 4; ++x) {
        // Sand at exactly 0.7 still counts as solid. This 3 x 3 block has 12 crossings in 8
        // places, two at each corner, so 4 steps have length zero and 8 points remain after
        // cleaning.
        for (int y = 1; y < 4; ++y) maps.back()(x, y) = 0.7f;
    }
    maps.push_back(FilledMap(8, 8));
    for (int i = 1; i < 7; ++i) {
        maps.back()(i, i) = 0.7f;
        maps.back()(i, 7 - i) = 0.7f;
    }
    // This replaces one of the 0.7 values and opens a hole. Its neighbours (3, 3) and (4, 4) hold
    // 0.7, so two of the hole's four crossings lie on grid points.
    maps.back()(3, 4) = 0.0f;

    for (std::size_t m = 0; m < maps.size(); ++m) {
        const TerrainMesh mesh = Build(maps[m], 1.0f);
        ASSERT_FALSE(mesh.paths.empty());
        int zeroSteps = 0;
        for (const auto& path : mesh.paths) {
            std::vector<glm::vec2> cleaned;
            for (std::size_t i = 0; i < path.size(); ++i) {
                zeroSteps += path[i] == path[(i + 1) % path.size()];
                if (cleaned.empty() || path[i] != cleaned.back()) cleaned.push_back(path[i]);
            }
            while (cleaned.size() > 1 && cleaned.back() == cleaned.front()) cleaned.pop_back();
            EXPECT_GE(cleaned.size(), 3u) << "map " << m;
            EXPECT_GT(std::fabs(SignedArea2(cleaned)), 0.0f) << "map " << m;
        }
        EXPECT_GT(zeroSteps, 0) << "map " << m;
    }
}

}  // namespace
}  // namespace dd
