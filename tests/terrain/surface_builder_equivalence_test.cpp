// The real generator against the plain one, vertex for vertex: on random maps, and along cut
// sequences on one generator, where every build reuses what the previous one left. The walls the
// drawing code makes from each build are held to the plain generator's walls too.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "mesh_compare.h"
#include "reference_surface_builder.h"
#include "terrain/region_map.h"
#include "terrain/stamp_corners.h"
#include "terrain/surface_builder.h"

namespace dd {
namespace {

using testing::SameMesh;
using testing::SameWalls;
using testing::Walls;

struct Expected {
    TerrainMesh mesh;
    float wallHeight;
    Walls walls;
};

Expected ReferenceBuild(const DensityMap& map, float squareSize, float wallHeight = 0.5f) {
    reference::SurfaceBuilder generator;
    generator.wallHeight = wallHeight;
    generator.GenerateMesh(map, squareSize);
    return {generator.Result(), wallHeight, {generator.wallVertices, generator.wallTriangles}};
}

// The build, and the walls made from it into `walls`, against the plain generator's.
::testing::AssertionResult SameBuild(const TerrainMesh& actual, Walls& walls,
                                     const Expected& expected) {
    ::testing::AssertionResult same = SameMesh(actual, expected.mesh);
    if (!same) return same;
    return SameWalls(actual, expected.wallHeight, walls, expected.walls);
}

DensityMap RandomMap(std::mt19937& rng, int width, int height, bool emptyRing, bool smooth) {
    const float levels[] = {0.0f, 0.3f, 0.6999f, 0.7f, 0.7001f, 0.85f, 1.0f};
    std::uniform_int_distribution<int> pick(0, 6);
    std::uniform_real_distribution<float> any(-0.2f, 1.2f);
    DensityMap map(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const bool ring = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            map(x, y) = emptyRing && ring ? 0.0f : smooth ? any(rng) : levels[pick(rng)];
        }
    }
    return map;
}

TEST(MeshGeneratorEquivalence, RandomMaps) {
    std::mt19937 rng(1);
    SurfaceBuilder reused;
    Walls reusedWalls;
    for (int round = 0; round < 120; ++round) {
        const int width = 1 + round % 13, height = 1 + (round * 7) % 11;
        const bool emptyRing = round % 3 != 0, smooth = round % 2 == 0;
        const float squareSize = round % 4 == 0 ? 0.37f : 0.25f;
        const DensityMap map = RandomMap(rng, width, height, emptyRing, smooth);
        const Expected expected = ReferenceBuild(map, squareSize);
        SurfaceBuilder fresh;
        Walls freshWalls;
        fresh.GenerateMesh(map, squareSize);
        reused.GenerateMesh(map, squareSize);
        ASSERT_TRUE(SameBuild(fresh.mesh(), freshWalls, expected)) << "round " << round;
        ASSERT_TRUE(SameBuild(reused.mesh(), reusedWalls, expected)) << "round " << round;
    }
}

// A region dug the way the game digs it, checking every build, including cuts that change
// nothing, cuts in the first and last columns, rectangles and a change of wall depth.
TEST(MeshGeneratorEquivalence, CutSequences) {
    struct Case {
        int width, height;
        float scale;
        glm::vec2 position;
    };
    const Case cases[] = {{24, 18, 0.25f, {0.0f, 0.0f}}, {17, 30, 0.37f, {3.1f, -7.9f}}};
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        const RegionPlacement region = PlaceRegion(c.width, c.height, c.scale, c.position);
        const glm::vec2 half = region.offset * 1.2f;
        std::uniform_real_distribution<float> px(-half.x, half.x), py(-half.y, half.y);
        std::uniform_real_distribution<float> radius(0.1f, 1.5f), turn(0.0f, 3.2f);
        DensityMap map(c.width, c.height);
        FillMap(map);
        SurfaceBuilder generator;
        Walls walls;
        float wallHeight = 0.5f;
        for (int i = 0; i < 120; ++i) {
            const glm::vec3 at(c.position.x + px(rng), c.position.y + py(rng), 0.0f);
            if (i % 25 == 7) {
                const StampCorners s = ComputeStampCorners(at, turn(rng), {1.5f, 0.8f});
                Cut(map, region, s.leftTop, s.rightTop, s.rightBottom, s.leftBottom);
            } else if (i % 10 == 3) {
                wallHeight = 0.25f + float(i % 3);  // same map, other walls
            } else if (i % 10 != 5) {               // every tenth build repeats the last map
                Cut(map, region, at, radius(rng));
            }
            generator.GenerateMesh(map, c.scale);
            ASSERT_TRUE(
                SameBuild(generator.mesh(), walls, ReferenceBuild(map, c.scale, wallHeight)))
                << c.width << "x" << c.height << " step " << i;
        }
    }
}

// The benchmark's dig: a filled 64 x 48 region and 400 cuts along a slow curve, checked on the
// way and at the end.
TEST(MeshGeneratorEquivalence, BenchmarkDig) {
    const RegionPlacement region = PlaceRegion(64, 48, 0.25f, {0.0f, 0.0f});
    DensityMap map(64, 48);
    FillMap(map);
    SurfaceBuilder generator;
    Walls walls;
    generator.GenerateMesh(map, 0.25f);
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 at(float(6.0 * std::sin(0.37 * i)), float(4.5 * std::cos(0.23 * i)), 0.0f);
        Cut(map, region, at, 1.0f);
        generator.GenerateMesh(map, 0.25f);
        if (i % 40 == 0 || i == 399) {
            ASSERT_TRUE(SameBuild(generator.mesh(), walls, ReferenceBuild(map, 0.25f)))
                << "cut " << i;
        }
    }
}

// One value at a time, in every column, so that every column is once the first changed one;
// also on maps whose edge holds sand, where corners lie on outlines.
TEST(MeshGeneratorEquivalence, SingleValueChangesInEveryColumn) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (bool emptyRing : {true, false}) {
        DensityMap map = RandomMap(rng, 12, 9, emptyRing, false);
        SurfaceBuilder generator;
        Walls walls;
        generator.GenerateMesh(map, 0.5f);
        for (int pass = 0; pass < 6; ++pass) {
            for (int x = 11; x >= 0; --x) {
                const int y = int(rng() % 9);
                map(x, y) = pass % 2 == 0 ? value(rng) : 1.0f;
                generator.GenerateMesh(map, 0.5f);
                ASSERT_TRUE(SameBuild(generator.mesh(), walls, ReferenceBuild(map, 0.5f)))
                    << "ring " << emptyRing << " pass " << pass << " column " << x;
            }
        }
        generator.GenerateMesh(map, 0.25f);  // a new spacing moves every vertex
        EXPECT_TRUE(SameBuild(generator.mesh(), walls, ReferenceBuild(map, 0.25f)));
    }
}

// Long random digs on one generator, each build held to a build from nothing, bit for bit: cuts
// and strokes of every size, rectangles, sand put back (islands in holes, holes closing, loops
// joining and splitting), and now and then a change on the map's edge, which puts sand on the
// ring or takes it away again. Every hundredth build is also held to the plain generator.
TEST(MeshGeneratorEquivalence, ManyRandomCutsMatchABuildFromNothing) {
    struct Case {
        int width, height;
        float scale;
        bool ringChanges;
    };
    const Case cases[] = {{64, 48, 0.25f, false}, {23, 37, 0.3f, true}, {9, 7, 0.5f, true}};
    std::mt19937 rng(27);
    for (const Case& c : cases) {
        const RegionPlacement region = PlaceRegion(c.width, c.height, c.scale, {0.0f, 0.0f});
        const glm::vec2 half = region.offset * 1.1f;
        std::uniform_real_distribution<float> px(-half.x, half.x), py(-half.y, half.y);
        std::uniform_real_distribution<float> radius(0.05f, 1.6f), unit(0.0f, 1.0f);
        DensityMap map(c.width, c.height);
        FillMap(map);
        SurfaceBuilder generator;
        generator.GenerateMesh(map, c.scale);
        for (int i = 0; i < 600; ++i) {
            const glm::vec3 at(px(rng), py(rng), 0.0f);
            const float kind = unit(rng);
            if (kind < 0.55f) {
                Cut(map, region, at, radius(rng));
            } else if (kind < 0.75f) {
                const glm::vec3 to = at + glm::vec3(px(rng), py(rng), 0.0f) * 0.3f;
                CutStroke(map, region, at, to, radius(rng));
            } else if (kind < 0.8f) {
                const StampCorners s = ComputeStampCorners(at, unit(rng) * 3.2f, {0.9f, 0.4f});
                Cut(map, region, s.leftTop, s.rightTop, s.rightBottom, s.leftBottom);
            } else {
                // Sand back in a small patch, the ring left alone unless the case says so.
                const int x0 = int(rng() % unsigned(c.width)), y0 = int(rng() % unsigned(c.height));
                const int size = 1 + int(rng() % 4u);
                const bool edge = c.ringChanges && unit(rng) < 0.15f;
                for (int x = x0; x < std::min(x0 + size, c.width); ++x) {
                    for (int y = y0; y < std::min(y0 + size, c.height); ++y) {
                        const bool ring = x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1;
                        if (ring && !edge) continue;
                        map(x, y) = std::max(map(x, y), unit(rng));
                    }
                }
                if (edge && unit(rng) < 0.5f) {  // and off the ring again soon after
                    for (int x = 0; x < c.width; ++x) map(x, 0) = map(x, c.height - 1) = 0.0f;
                    for (int y = 0; y < c.height; ++y) map(0, y) = map(c.width - 1, y) = 0.0f;
                }
            }
            generator.GenerateMesh(map, c.scale);
            SurfaceBuilder fresh;
            fresh.GenerateMesh(map, c.scale);
            ASSERT_TRUE(SameMesh(generator.mesh(), fresh.mesh()))
                << c.width << "x" << c.height << " build " << i;
            if (i % 100 == 99) {
                ASSERT_TRUE(SameMesh(generator.mesh(), ReferenceBuild(map, c.scale).mesh))
                    << c.width << "x" << c.height << " build " << i;
            }
        }
    }
}

}  // namespace
}  // namespace dd
