// Chain sets: balls on outlines, holes, and what an update costs in Box2D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>

#include "chain_edges.h"
#include "platform/physics/chain_paths.h"
#include "platform/physics/physics_world.h"

namespace dd {
namespace {

using Path = std::vector<glm::vec2>;
using Paths = std::vector<Path>;
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.22f;

Path Rect(glm::vec2 lo, glm::vec2 hi, bool ccw = true, int start = 0) {
    Path p = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    if (!ccw) std::reverse(p.begin(), p.end());
    std::rotate(p.begin(), p.begin() + start, p.end());
    return p;
}

// A many-sided outline with no straight runs, so cleaning keeps every point.
Path Blob(int n, float radius, glm::vec2 center, float bump = 0.0f, int bumpAt = -1) {
    Path p;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        float r = radius * (1.0f + 0.03f * std::sin(7.0f * a));
        if (std::abs(i - bumpAt) <= 1) r -= bump;
        p.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return p;
}

struct Scene {
    PhysicsWorld world;
    BodyId ground = world.CreateBody({});
    ChainSetId chain;
    std::vector<ContactEvent> events;

    void SetPaths(const Paths& paths) { chain = world.SetChainPaths(ground, chain, paths, {}, 5); }

    BodyId Ball(glm::vec2 at, uint64_t user = 1) {
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.position = at;
        def.user = user;
        const BodyId b = world.CreateBody(def);
        world.CreateCircle(b, {}, Circle{kRadius});
        return b;
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.Step(kDt);
            for (const ContactEvent& e : world.TakeEvents()) events.push_back(e);
        }
    }

    int ChainEvents(ContactEventType type) const {
        return int(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
            return e.type == type && (e.a.chain == chain || e.b.chain == chain);
        }));
    }
};

// Resting on a surface at height `y`: chain edges carry Box2D's skin of 0.01.
void ExpectRestingAt(const PhysicsWorld& w, BodyId ball, float y) {
    EXPECT_NEAR(w.GetPosition(ball).y, y + kRadius, 0.03f);
    EXPECT_LT(std::fabs(w.GetLinearVelocity(ball).y), 0.05f);
}

TEST(ChainSet, BallFallsOntoALoopAndRestsOnIt) {
    Scene s;
    s.SetPaths({Rect({-5, -1}, {5, 0})});
    const BodyId ball = s.Ball({0.3f, 3});
    s.Run(150);
    ExpectRestingAt(s.world, ball, 0.0f);
    ASSERT_GE(s.ChainEvents(ContactEventType::CollisionBegin), 1);
    const auto first = std::find_if(s.events.begin(), s.events.end(), [](const ContactEvent& e) {
        return e.type == ContactEventType::CollisionBegin;
    });
    const ContactSide& chainSide = first->a.chain == s.chain ? first->a : first->b;
    EXPECT_EQ(chainSide.shapeUser, 5u);
    EXPECT_TRUE(chainSide.shape.IsNull());
    EXPECT_GT(glm::length(first->relativeVelocity), 8.0f);  // fell ~2.8 units at 1.5 g
}

// A solid square with a square hole: a ball in the hole rests on the hole's floor, a ball above
// rests on the top, whichever way each outline was wound and in whichever order they come.
TEST(ChainSet, HoleAndOutsideBothRestOnTheSolid) {
    struct Case {
        bool outerCcw, holeCcw, holeFirst;
    };
    const Case cases[] = {{true, true, false},   {true, false, false}, {false, true, false},
                          {false, false, false}, {true, true, true},   {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "outer ccw " << c.outerCcw << ", hole ccw " << c.holeCcw
                                        << ", hole first " << c.holeFirst);
        Scene s;
        const Path outer = Rect({-4, -4}, {4, 4}, c.outerCcw, 1);
        const Path hole = Rect({-1, -1}, {1, 1}, c.holeCcw, 2);
        s.SetPaths(c.holeFirst ? Paths{hole, outer} : Paths{outer, hole});
        const BodyId inHole = s.Ball({0.2f, 0.3f}, 1);
        const BodyId above = s.Ball({-2, 6}, 2);
        s.Run(150);
        ExpectRestingAt(s.world, inHole, -1.0f);
        ExpectRestingAt(s.world, above, 4.0f);
    }
}

// A gently curved top of `edges` edges 0.2 long, centred on x = 0, then back along the bottom at
// y = -2 (counter-clockwise).
Path CurvedFloor(int edges) {
    const float half = 0.1f * float(edges);
    Path floor;
    for (int i = 0; i <= edges; ++i) {
        const float x = -half + 0.2f * float(i);
        floor.push_back({x, 0.02f * std::cos(0.3f * x)});
    }
    floor.push_back({half, -2});
    floor.push_back({-half, -2});
    return floor;
}

TEST(ChainSet, RollingAcrossManyEdgesBeginsOnce) {
    Scene s;
    Path floor = CurvedFloor(80);
    std::reverse(floor.begin(), floor.end());  // clockwise as given; the bridge fixes it
    s.SetPaths({floor});
    ASSERT_GT(s.world.GetChainSetInfo(s.chain).pieces, 1);
    const BodyId ball = s.Ball({-7, kRadius + 0.04f});
    s.Run(10);
    s.world.SetLinearVelocity(ball, {5, 0});
    s.Run(100);
    EXPECT_GT(s.world.GetPosition(ball).x, -2.0f);  // it rolled over dozens of edges
    EXPECT_EQ(s.ChainEvents(ContactEventType::CollisionBegin), 1);
    EXPECT_EQ(s.ChainEvents(ContactEventType::CollisionEnd), 0);
}

// A long outline on a static body is spread over bodies of its own; it must still go where
// its body goes, move with it once it is made kinematic, and go with it.
TEST(ChainSet, LongOutlineFollowsItsBodyMovedRetypedAndDestroyed) {
    Scene s;
    const Path floor = CurvedFloor(120);
    s.SetPaths({floor});
    ASSERT_TRUE(s.world.SetTransform(s.ground, {30, 5}, 0.0f));
    const BodyId ball = s.Ball({30, 7});
    s.Run(150);
    ExpectRestingAt(s.world, ball, 5.0f);
    EXPECT_EQ(s.world.GetStats().bodyCount, 2);

    // Retyped both ways, the edges move house; the touch goes on.
    const int pieces = s.world.GetChainSetInfo(s.chain).pieces;
    s.events.clear();
    s.world.SetType(s.ground, BodyType::Kinematic);
    s.Run(5);
    s.world.SetType(s.ground, BodyType::Static);
    s.Run(5);
    s.world.SetType(s.ground, BodyType::Kinematic);
    s.Run(5);
    EXPECT_EQ(s.world.GetChainSetInfo(s.chain).pieces, pieces);
    EXPECT_TRUE(s.events.empty());
    s.world.SetLinearVelocity(s.ground, {0, 0.5f});
    s.Run(50);  // a second up
    EXPECT_NEAR(s.world.GetPosition(ball).y, 5.5f + kRadius, 0.05f);
    s.world.SetLinearVelocity(s.ground, {0, 0});
    s.world.SetType(s.ground, BodyType::Static);
    s.Run(30);
    ExpectRestingAt(s.world, ball, s.world.GetPosition(s.ground).y);

    s.events.clear();
    s.world.DestroyBody(s.ground);
    s.Run(3);
    EXPECT_EQ(s.ChainEvents(ContactEventType::CollisionEnd), 1);
    const PhysicsStats stats = s.world.GetStats();
    EXPECT_EQ(stats.bodyCount, 1);
    EXPECT_EQ(stats.fixtureCount, 1);
    EXPECT_EQ(stats.proxyCount, 1);
}

TEST(ChainSet, UnchangedOutlineDoesNoBox2DWork) {
    Scene s;
    const Paths paths = {Rect({-9, -9}, {-5, -5}), Rect({5, 5}, {9, 9}), Blob(300, 3, {0, 0})};
    s.SetPaths(paths);
    const PhysicsStats before = s.world.GetStats();
    ASSERT_GT(before.fixturesCreated, 3u);

    const ChainSetId id = s.chain;
    s.SetPaths(paths);  // bit for bit the same
    // The same outlines listed from another start point, the other way round, in another order.
    Paths shuffled = {Rect({5, 5}, {9, 9}, false, 2), Rect({-9, -9}, {-5, -5}, true, 3)};
    Path blob = Blob(300, 3, {0, 0});
    std::rotate(blob.begin(), blob.begin() + 77, blob.end());
    std::reverse(blob.begin(), blob.end());
    shuffled.insert(shuffled.begin() + 1, blob);
    s.SetPaths(shuffled);

    EXPECT_EQ(s.chain, id);
    EXPECT_EQ(s.world.GetStats().fixturesCreated, before.fixturesCreated);
    EXPECT_EQ(s.world.GetStats().fixturesDestroyed, before.fixturesDestroyed);
}

TEST(ChainSet, OnlyChangedPiecesAreRecreated) {
    Scene s;
    Paths paths = {Rect({-9, -9}, {-5, -5}), Rect({5, 5}, {9, 9}), Blob(400, 3, {0, 0})};
    s.SetPaths(paths);
    const ChainSetInfo info = s.world.GetChainSetInfo(s.chain);
    ASSERT_EQ(info.loops, 3);
    ASSERT_GT(info.pieces, 10);

    // An edge fixture given new points in place counts as one edge gone and one made.
    auto created = [&] {
        const PhysicsStats st = s.world.GetStats();
        return st.fixturesCreated + st.fixturesReshaped;
    };
    auto destroyed = [&] {
        const PhysicsStats st = s.world.GetStats();
        return st.fixturesDestroyed + st.fixturesReshaped;
    };

    // One corner of a small loop moved: exactly its two edges are replaced.
    uint64_t c0 = created(), d0 = destroyed();
    paths[1][2] = {9.5f, 9.2f};
    s.SetPaths(paths);
    EXPECT_EQ(created() - c0, 2u);
    EXPECT_EQ(destroyed() - d0, 2u);

    // A bite out of the long loop (three points moved): the four edges they end, not the loop.
    c0 = created(), d0 = destroyed();
    paths[2] = Blob(400, 3, {0, 0}, 0.2f, 123);
    s.SetPaths(paths);
    EXPECT_EQ(created() - c0, 4u);
    EXPECT_EQ(destroyed() - d0, 4u);
    EXPECT_EQ(s.world.GetChainSetInfo(s.chain).edges,
              4 + 4 + int(chain::CleanLoop(paths[2], 0.01f).size()));

    // A new path (a hole dug through): only it is added.
    c0 = created(), d0 = destroyed();
    paths.insert(paths.begin(), Rect({-0.5f, -0.5f}, {0.5f, 0.5f}));
    s.SetPaths(paths);
    EXPECT_EQ(created() - c0, 4u);
    EXPECT_EQ(destroyed() - d0, 0u);

    // Only the material changed: fixtures are updated in place.
    c0 = created();
    s.chain = s.world.SetChainPaths(s.ground, s.chain, paths, PhysicsMaterial{1, 0.9f, 0.1f}, 5);
    EXPECT_EQ(created(), c0);
}

TEST(ChainSet, RestingBallIgnoresItsPieceBeingRebuilt) {
    Scene s;
    Path floor = Rect({-5, -1}, {5, 0});
    s.SetPaths({floor});
    const BodyId ball = s.Ball({0, 1});
    s.Run(150);
    ExpectRestingAt(s.world, ball, 0.0f);
    s.events.clear();

    uint64_t reshaped = 0;
    for (int i = 0; i < 20; ++i) {  // the far top corner moves out, frame after frame
        floor[2].x += 0.05f;
        const PhysicsStats st0 = s.world.GetStats();
        s.SetPaths({floor});
        const PhysicsStats st = s.world.GetStats();
        // The edge under the ball too: made anew, or given its new end in place while its
        // broadphase box still holds it.
        ASSERT_EQ(
            st.fixturesCreated + st.fixturesReshaped - (st0.fixturesCreated + st0.fixturesReshaped),
            2u);
        reshaped += st.fixturesReshaped - st0.fixturesReshaped;
        s.Run(1);
    }
    ExpectRestingAt(s.world, ball, 0.0f);
    EXPECT_GT(reshaped, 0u);
    EXPECT_EQ(s.ChainEvents(ContactEventType::CollisionBegin), 0);
    EXPECT_EQ(s.ChainEvents(ContactEventType::CollisionEnd), 0);

    // Digging the floor away altogether does end the touch, once it has lasted two steps.
    s.SetPaths({});
    s.Run(1);
    EXPECT_EQ(s.ChainEvents(ContactEventType::CollisionEnd), 0);
    s.Run(1);
    EXPECT_EQ(s.ChainEvents(ContactEventType::CollisionEnd), 1);
    EXPECT_EQ(s.world.GetChainSetInfo(s.chain).pieces, 0);
    EXPECT_TRUE(s.world.IsValid(s.chain));
}

// Nesting is kept up to date from what changed; it must agree with deciding it afresh from the
// whole outline, update after update, as loops nested three deep come, go, get bitten (points
// moved or dropped), start elsewhere and move in the list; and the edge fixtures, partly kept
// and partly made, must be exactly the loops' edges with the right ghost vertices.
TEST(ChainSet, WindingAfterEveryUpdateMatchesAFreshDecision) {
    struct Slot {
        int points;
        float radius;
        glm::vec2 center;
    };
    const Slot slots[] = {
        {240, 8.0f, {0, 0}},                                           // the outline
        {60, 1.5f, {4, 0}},  {60, 1.5f, {-4, 0}}, {60, 1.5f, {0, 4}},  // holes in it
        {24, 0.6f, {4, 0}},  {24, 0.6f, {0, 4}},                       // islands in holes
        {40, 11.0f, {0, 0}},                                           // around everything
        {30, 1.0f, {14, 0}},                                           // beside it
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Scene s;
    for (int update = 0; update < 100; ++update) {
        SCOPED_TRACE(testing::Message() << "update " << update);
        Paths paths;
        for (const Slot& slot : slots) {
            if (unit(rng) < 0.25f) continue;
            const int bumpAt = unit(rng) < 0.5f ? int(unit(rng) * float(slot.points)) : -1;
            Path p = Blob(slot.points, slot.radius, slot.center, 0.1f * slot.radius, bumpAt);
            if (bumpAt > 0 && unit(rng) < 0.4f) {
                p.erase(p.begin() + bumpAt, p.begin() + std::min(bumpAt + 3, slot.points));
            }
            if (unit(rng) < 0.2f) std::rotate(p.begin(), p.begin() + int(p.size()) / 3, p.end());
            if (unit(rng) < 0.5f) std::reverse(p.begin(), p.end());
            paths.push_back(p);
        }
        if (unit(rng) < 0.3f) std::shuffle(paths.begin(), paths.end(), rng);
        s.SetPaths(paths);

        Paths expected;
        for (const Path& p : paths) {
            if (Path loop = chain::CleanLoop(p, 0.01f); !loop.empty()) expected.push_back(loop);
        }
        chain::OrientForEvenOdd(expected);
        ASSERT_EQ(s.world.GetChainLoops(s.chain), expected);
        ASSERT_TRUE(s.world.GetChainEdges(s.chain) == testing_support::EdgesOfLoops(expected));
        int edges = 0;
        for (const Path& loop : expected) edges += int(loop.size());
        ASSERT_EQ(s.world.GetChainSetInfo(s.chain).edges, edges);
        ASSERT_EQ(s.world.GetStats().proxyCount, edges);  // no fixture left behind or doubled
    }
}

// A loop kept as it was turns round when a loop around it comes, and so do its fixtures: the
// ball inside it, in the solid until then, now lands on its floor.
TEST(ChainSet, KeptLoopTurnsWhenALoopAroundItComes) {
    Scene s;
    const Path box = Rect({-1, -1}, {1, 1});
    s.SetPaths({box});
    const BodyId ball = s.Ball({0, 0});
    s.SetPaths({Rect({-4, -4}, {4, 4}), box});
    s.Run(150);
    ExpectRestingAt(s.world, ball, -1.0f);
}

}  // namespace
}  // namespace dd
