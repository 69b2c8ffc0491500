// The terrain's collider paths, dug cut after cut, as Box2D edges: the fixtures kept and made
// must always be exactly the cleaned, oriented outline, ghost vertices included.
#include <gtest/gtest.h>

#include <cmath>

#include "../platform/physics/chain_edges.h"
#include "platform/physics/chain_paths.h"
#include "platform/physics/physics_world.h"
#include "terrain/region_map.h"
#include "terrain/surface_builder.h"

using namespace dd;

namespace {

using Paths = std::vector<std::vector<glm::vec2>>;

// Builds the answer from the paths alone, without the world, so an edge wrongly kept from an
// earlier cut cannot slip into both sides of the comparison.
std::vector<ChainEdge> ExpectedEdges(const Paths& paths) {
    Paths loops;
    for (const auto& p : paths) {
        // The minimum distance must match the world's, which the test leaves at its default; loops
        // that clean down to nothing are dropped.
        if (auto loop = chain::CleanLoop(p, PhysicsSettings{}.pathMinPointDistance);
            !loop.empty()) {
            loops.push_back(std::move(loop));
        }
    }
    // Needs every loop collected first, since even-odd orientation depends on how loops nest.
    chain::OrientForEvenOdd(loops);
    return testing_support::EdgesOfLoops(loops);
}

TEST(ColliderEdges, DiggingKeepsTheEdgesExactlyTheOutline) {
    const RegionPlacement region = PlaceRegion(64, 48, 0.25f, {0.0f, 0.0f});
    DensityMap map(64, 48);
    FillMap(map);
    SurfaceBuilder builder;
    builder.GenerateMesh(map, 0.25f);
    PhysicsWorld world;
    const BodyId body = world.CreateBody(BodyDef{});
    ChainSetId set = world.SetChainPaths(body, {}, builder.mesh().paths);
    for (int i = 0; i < 160; ++i) {
        SCOPED_TRACE(testing::Message() << "cut " << i);
        const glm::vec3 at(float(6.0 * std::sin(0.37 * i)), float(4.5 * std::cos(0.23 * i)), 0.0f);
        Cut(map, region, at, 1.0f);
        builder.GenerateMesh(map, 0.25f);
        // Passing the last set back is what lets edges be kept between cuts.
        set = world.SetChainPaths(body, set, builder.mesh().paths);
        world.Step(1.0f / 60.0f);
        const std::vector<ChainEdge> expected = ExpectedEdges(builder.mesh().paths);
        ASSERT_TRUE(world.GetChainEdges(set) == expected);
        // This is the only body, so a stale fixture missing from the set would still raise the
        // count.
        ASSERT_EQ(world.GetStats().proxyCount, int(expected.size()));
    }
}

}  // namespace
