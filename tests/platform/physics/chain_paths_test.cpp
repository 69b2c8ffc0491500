// The geometry between caller paths and Box2D chains: cleaning, winding, splitting.
#include "platform/physics/chain_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <utility>

#include <glm/common.hpp>

#include "platform/physics/physics_world.h"

namespace dd {
namespace {

using Path = std::vector<glm::vec2>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMin = 0.01f;

// What Box2D asserts on, and what we promise beyond it.
void ExpectChainReady(const Path& loop, float minDistance) {
    ASSERT_GE(loop.size(), 3u);
    for (size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        const glm::vec2 c = loop[(i + 2) % loop.size()];
        ASSERT_TRUE(std::isfinite(a.x) && std::isfinite(a.y));
        const glm::vec2 d = b - a;
        ASSERT_GT(d.x * d.x + d.y * d.y, minDistance * minDistance) << "edge " << i;
        const glm::vec2 e = c - b;
        const bool straight = d.x * e.y - d.y * e.x == 0.0f && d.x * e.x + d.y * e.y > 0;
        ASSERT_FALSE(straight) << "point " << (i + 1) % loop.size() << " adds no shape";
    }
}

Path Square(float lo, float hi) {
    return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
}

struct DegenerateCase {
    const char* name;
    Path path;
    size_t kept;  // points left; 0 = the path is skipped
};

std::vector<DegenerateCase> DegenerateCases() {
    return {
        {"clean square", Square(0, 1), 4},
        {"every point repeated",
         {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 1}},
         4},
        {"closing repeat", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 4},
        {"nearly coincident", {{0, 0}, {1, 0}, {1.003f, 0.002f}, {1, 1}, {0, 1}, {0.0001f, 0}}, 4},
        {"points on the edges",
         {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.25f}, {1, 1}, {0, 1}, {0, 0.5f}},
         4},
        {"straight through the start", {{0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 4},
        {"all collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        {"collinear back and forth", {{0, 0}, {2, 0}, {1, 0}, {3, 0}}, 0},
        {"two points", {{0, 0}, {1, 1}}, 0},
        {"one point", {{3, 3}}, 0},
        {"empty", {}, 0},
        {"all within the minimum", {{0, 0}, {0.004f, 0}, {0.004f, 0.004f}, {0, 0.004f}}, 0},
        {"NaN point dropped", {{0, 0}, {1, 0}, {kNaN, 0.5f}, {1, 1}, {0, 1}}, 4},
        {"infinite point dropped", {{0, 0}, {kInf, 0}, {1, 0}, {1, 1}, {0, -kInf}, {0, 1}}, 4},
        {"all NaN", {{kNaN, kNaN}, {kNaN, 1}, {1, kNaN}}, 0},
        {"sliver without area", {{0, 0}, {1, 0}, {0.5f, 0.00001f}}, 0},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 3},
    };
}

TEST(CleanLoop, DegeneratePathsAreCleanedOrSkipped) {
    for (const DegenerateCase& c : DegenerateCases()) {
        SCOPED_TRACE(c.name);
        const Path out = chain::CleanLoop(c.path, kMin);
        ASSERT_EQ(out.size(), c.kept);
        if (c.kept > 0) ExpectChainReady(out, kMin);
    }
}

// The same paths straight into a world next to a falling ball: Box2D must never see one it
// asserts on, and the skipped ones must not count as loops.
TEST(CleanLoop, DegeneratePathsReachBox2DSafely) {
    PhysicsWorld world;
    const BodyId ground = world.CreateBody({});
    BodyDef ballDef;
    ballDef.type = BodyType::Dynamic;
    ballDef.position = {0.5f, 3.0f};
    const BodyId ball = world.CreateBody(ballDef);
    world.CreateCircle(ball, {}, Circle{0.2f});

    std::vector<Path> all;
    size_t expectedLoops = 0;
    ChainSetId set;
    for (const DegenerateCase& c : DegenerateCases()) {
        SCOPED_TRACE(c.name);
        set = world.SetChainPaths(ground, set, {c.path});
        EXPECT_EQ(world.GetChainSetInfo(set).loops, c.kept > 0 ? 1 : 0);
        world.Step(0.02f);
        all.push_back(c.path);
        expectedLoops += c.kept > 0;
    }
    // Overlapping squares are fine for Box2D; what matters is nothing asserted.
    set = world.SetChainPaths(ground, set, all);
    EXPECT_EQ(size_t(world.GetChainSetInfo(set).loops), expectedLoops);
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
}

// Random walks full of near-duplicates, spikes and the odd NaN. Each cleaned loop must be one
// Box2D takes without asserting, and go through the world.
TEST(CleanLoop, RandomMessyPathsAreAlwaysChainReady) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    PhysicsWorld world;
    const BodyId ground = world.CreateBody({});
    ChainSetId set;
    int kept = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Path path;
        glm::vec2 p{unit(rng) * 4, unit(rng) * 4};
        const int n = 3 + int(unit(rng) * 40);
        for (int i = 0; i < n; ++i) {
            const float step = unit(rng) < 0.3f ? unit(rng) * 0.012f : unit(rng) * 0.6f;
            const float angle = unit(rng) * 6.2832f;
            p += step * glm::vec2(std::cos(angle), std::sin(angle));
            if (unit(rng) < 0.1f) path.push_back(path.empty() ? p : path.back());
            path.push_back(unit(rng) < 0.02f ? glm::vec2(kNaN, p.y) : p);
        }
        const Path out = chain::CleanLoop(path, kMin);
        if (!out.empty()) {
            ++kept;
            ExpectChainReady(out, kMin);
        }
        set = world.SetChainPaths(ground, set, {path, Square(-9, -8)});
    }
    EXPECT_GT(kept, 100);  // the walk mostly yields real loops; not a test of nothing
}

double Area(const Path& p) {
    return chain::SignedArea(p);
}

Path Reversed(Path p) {
    std::reverse(p.begin(), p.end());
    return p;
}

TEST(OrientForEvenOdd, NestingDecidesTheWinding) {
    // Outer boundary, a hole in it, an island in the hole, and a separate solid beside them;
    // all given clockwise except the island.
    std::vector<Path> loops = {Reversed(Square(-10, 10)), Reversed(Square(-5, 5)), Square(-2, 2),
                               Reversed(Square(20, 25))};
    chain::OrientForEvenOdd(loops);
    EXPECT_GT(Area(loops[0]), 0);  // outside is empty: counter-clockwise
    EXPECT_LT(Area(loops[1]), 0);  // a hole: clockwise
    EXPECT_GT(Area(loops[2]), 0);  // an island: counter-clockwise again
    EXPECT_GT(Area(loops[3]), 0);
}

TEST(OrientForEvenOdd, HoleTouchingTheOuterBoundaryAtOneSample) {
    // Vertex 0 of the hole lies on the outer boundary; the other samples still vote it inside.
    std::vector<Path> loops = {Square(0, 10), {{10, 5}, {8, 7}, {6, 7}, {5, 5}, {6, 3}, {8, 3}}};
    chain::OrientForEvenOdd(loops);
    EXPECT_LT(Area(loops[1]), 0);
}

Path WobblyCircle(int n, float radius, glm::vec2 center, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> wobble(-0.02f, 0.02f);
    Path p;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        const float r = radius + wobble(rng);
        p.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return p;
}

// Nesting is kept up to date by the parities of the edges that changed, which holds only if a
// loop's parity is its runs' and edges' parities added up, each the same whichever way it runs;
// points level with vertices and points on edges (where rounding decides) included.
TEST(CrossingParity, EdgesAndRunsAddUpToTheLoopEitherWayRound) {
    const Path loop = WobblyCircle(300, 4.0f, {0.3f, -0.2f}, 11);
    Path reversed(loop.rbegin(), loop.rend());
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-5.0f, 5.0f);
    std::uniform_int_distribution<size_t> vertex(0, loop.size() - 1);
    for (int k = 0; k < 400; ++k) {
        glm::vec2 p(coord(rng), coord(rng));
        const size_t v = vertex(rng);
        if (k % 3 == 1) p.y = loop[v].y;
        if (k % 3 == 2) p = glm::mix(loop[v], loop[(v + 1) % loop.size()], coord(rng) / 10 + 0.5f);
        bool sum = false;  // edges one by one, backwards, then a run of 40 at the end
        for (size_t i = 0; i < loop.size(); ++i) {
            const std::array edge{loop[(i + 1) % loop.size()], loop[i]};
            if (i + 40 < loop.size()) sum ^= chain::CrossingParity(p, edge, false);
        }
        sum ^= chain::CrossingParity(p, std::span(loop).last(40), false);
        sum ^= chain::CrossingParity(p, std::array{loop.back(), loop.front()}, false);
        const bool inside = chain::PointInLoop(p, loop);
        ASSERT_EQ(sum, inside) << p.x << ", " << p.y;
        ASSERT_EQ(chain::PointInLoop(p, reversed), inside) << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace dd
