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

// The cleaning as first written: the distance filter over the whole path, the closing edge,
// then the straight-through filter. The one-pass clean must give exactly this.
Path TwoPassClean(const Path& path, float minDistance) {
    const float minSq = minDistance * minDistance;
    auto distSq = [](glm::vec2 a, glm::vec2 b) {
        const glm::vec2 c = a - b;
        return c.x * c.x + c.y * c.y;
    };
    Path pts;
    for (glm::vec2 p : path) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || distSq(pts.back(), p) > minSq) pts.push_back(p);
    }
    while (pts.size() > 1 && distSq(pts.back(), pts.front()) <= minSq) pts.pop_back();
    // Straight through: strictly inside a-c and off the line by float rounding at most.
    auto straight = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        const double acx = double(c.x) - a.x, acy = double(c.y) - a.y;
        const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
        const double cross = acx * aby - acy * abx;
        const double size = std::max({1.0, std::fabs(double(b.x)), std::fabs(double(b.y))});
        const double tolerance = 4e-7 * size;
        if (cross * cross > tolerance * tolerance * (acx * acx + acy * acy)) return false;
        const double cbx = double(c.x) - b.x, cby = double(c.y) - b.y;
        return abx * acx + aby * acy > 0.0 && cbx * acx + cby * acy > 0.0;
    };
    Path out;
    for (glm::vec2 p : pts) {
        while (out.size() >= 2 && straight(out[out.size() - 2], out.back(), p)) out.pop_back();
        out.push_back(p);
    }
    size_t first = 0;
    for (bool changed = true; changed && out.size() - first >= 3;) {
        const size_t n = out.size();
        changed = true;
        if (straight(out[n - 2], out[n - 1], out[first])) {
            out.pop_back();
        } else if (straight(out[n - 1], out[first], out[first + 1])) {
            ++first;
        } else {
            changed = false;
        }
    }
    out.erase(out.begin(), out.begin() + std::ptrdiff_t(first));
    if (out.size() < 3 || std::fabs(chain::SignedArea(out)) < double(minSq)) return {};
    return out;
}

// Random paths on a coarse lattice (so straight runs and exact repeats are common) that wander
// back to their start, where points wait on the closing edge before the path goes on or ends.
TEST(CleanLoop, OnePassGivesTheTwoPassResult) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> cell(-3, 3), length(3, 30), coin(0, 9);
    int waitedAndResumed = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const float grid = coin(rng) < 5 ? 0.006f : 0.25f;  // about the minimum, or well above
        Path path;
        const int n = length(rng);
        for (int i = 0; i < n; ++i) {
            const glm::vec2 p =
                coin(rng) < 3 && !path.empty()
                    ? path.front() + glm::vec2(float(cell(rng)), float(cell(rng))) * 0.002f
                    : glm::vec2(float(cell(rng)), float(cell(rng))) * grid;
            path.push_back(coin(rng) == 0 ? glm::vec2(kNaN, p.y) : p);
        }
        const Path expected = TwoPassClean(path, kMin);
        std::vector<glm::vec2> out{{7.0f, 7.0f}};  // the buffer's old content must not leak in
        chain::CleanTrace trace;
        const chain::CleanedLoop shape = chain::CleanInto(path, kMin, out, trace);
        ASSERT_EQ(out, expected) << "trial " << trial;
        ASSERT_EQ(chain::CleanLoop(path, kMin), expected) << "trial " << trial;
        if (expected.empty()) continue;
        EXPECT_EQ(shape.area, chain::SignedArea(expected));
        EXPECT_EQ(shape.bounds.lo, chain::BoundsOf(expected).lo);
        EXPECT_EQ(shape.bounds.hi, chain::BoundsOf(expected).hi);
        // A point near the start that a later point kept in the loop.
        for (size_t i = 1; i + 1 < expected.size(); ++i) {
            const glm::vec2 d = expected[i] - expected[0];
            if (d.x * d.x + d.y * d.y <= kMin * kMin) {
                ++waitedAndResumed;
                break;
            }
        }
    }
    EXPECT_GT(waitedAndResumed, 20);  // the replay was exercised
}

void ExpectSameTrace(const chain::CleanTrace& a, const chain::CleanTrace& b) {
    EXPECT_EQ(a.stack, b.stack);
    EXPECT_EQ(a.from, b.from);
    EXPECT_EQ(a.waiting, b.waiting);
    EXPECT_EQ(a.finite, b.finite);
}

// A path edited again and again the way digging edits an outline (a stretch replaced by a
// longer or shorter one, now and then at the very start or end, near the start point, with
// repeats, straight runs and the odd NaN): cleaning it again from the last trace must give what
// a clean from nothing gives, result and trace, edit after edit.
TEST(CleanAgain, GivesWhatACleanFromNothingGives) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cell(-6, 6), coin(0, 19);
    auto point = [&](const Path& path) {
        const int kind = coin(rng);
        if (kind == 0) return glm::vec2(kNaN, 1.0f);
        if (kind < 3 && !path.empty())
            return path.front() + glm::vec2(0.004f * float(cell(rng) % 2), 0.0f);
        const float grid = kind < 10 ? 0.25f : 0.006f;
        return glm::vec2(float(cell(rng)), float(cell(rng))) * grid;
    };
    int resumed = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Path path;
        for (int i = 0, n = 20 + coin(rng) * 4; i < n; ++i) path.push_back(point(path));
        chain::CleanTrace trace;
        Path out;
        chain::CleanInto(path, kMin, out, trace);
        for (int edit = 0; edit < 20; ++edit) {
            const size_t size = path.size();
            std::uniform_int_distribution<size_t> at(0, size);
            size_t a = at(rng), b = at(rng);
            if (a > b) std::swap(a, b);
            if (coin(rng) == 0) a = 0;
            if (coin(rng) == 0) b = size;
            b = std::min(b, a + 12);
            Path replaced(path.begin(), path.begin() + std::ptrdiff_t(a));
            for (int k = 0, count = coin(rng) % 14; k < count; ++k)
                replaced.push_back(point(replaced));
            replaced.insert(replaced.end(), path.begin() + std::ptrdiff_t(b), path.end());
            if (replaced.empty()) replaced.push_back({0.0f, 0.0f});

            chain::CleanTrace again, fresh;
            Path againOut{{9.0f, 9.0f}}, freshOut;
            const chain::CleanedLoop shape =
                chain::CleanAgain(replaced, path, trace, kMin, againOut, again);
            const chain::CleanedLoop expected = chain::CleanInto(replaced, kMin, freshOut, fresh);
            ASSERT_EQ(againOut, freshOut) << "trial " << trial << " edit " << edit;
            ExpectSameTrace(again, fresh);
            EXPECT_EQ(shape.area, expected.area);
            resumed += a > 0 && b < size && trace.finite;
            path = std::move(replaced);
            trace = std::move(again);
        }
    }
    EXPECT_GT(resumed, 1000);  // most edits left a shared start and end to resume on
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
