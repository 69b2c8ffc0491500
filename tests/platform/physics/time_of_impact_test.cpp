// Continuous collision's shortcut: "no impact" answered without Box2D's search only where the
// search finds none, and a fast ball still stopped by a thin edge.
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <random>

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace dd {
namespace {

#ifndef __EMSCRIPTEN__
using Toi = void (*)(b2TOIOutput*, const b2TOIInput*);

Toi LibraryToi() {
    return reinterpret_cast<Toi>(
        dlsym(RTLD_NEXT, "_Z14b2TimeOfImpactP11b2TOIOutputPK10b2TOIInput"));
}

uint64_t AnsweredAtOnce() {
    return PhysicsWorld().GetStats().toiAnsweredAtOnce;
}

// Balls, boxes and off-centre circles swept past edges and points on still bodies (turned or
// not), from far off to resting on them, at every speed up to tunnelling, whole steps and
// advanced ones: every answer is the library's.
TEST(TimeOfImpact, AnswersAtOnceOnlyWhereTheLibraryFindsNoImpact) {
    const Toi library = LibraryToi();
    ASSERT_NE(library, nullptr);
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    const uint64_t before = AnsweredAtOnce();
    int touching = 0;
    const int cases = 20000;
    for (int i = 0; i < cases; ++i) {
        b2EdgeShape edge;
        const b2Vec2 v1(uniform(-1, 1), uniform(-0.2f, 0.2f));
        edge.SetTwoSided(v1, v1 + b2Vec2(uniform(0.0f, 0.6f), uniform(-0.3f, 0.3f)));
        b2CircleShape circle;
        circle.m_radius = uniform(0.05f, 0.4f);
        if (i % 5 == 0) circle.m_p.Set(uniform(-0.1f, 0.1f), uniform(-0.1f, 0.1f));
        b2PolygonShape box;
        box.SetAsBox(uniform(0.05f, 0.3f), uniform(0.05f, 0.3f));
        b2CircleShape point;  // a still point, as a still circle's proxy is
        point.m_radius = uniform(0.05f, 0.3f);

        b2TOIInput in;
        in.proxyA.Set(i % 7 == 3 ? static_cast<b2Shape*>(&point) : &edge, 0);
        in.proxyB.Set(i % 4 == 1 ? static_cast<b2Shape*>(&box) : &circle, 0);
        in.sweepA.localCenter.SetZero();
        in.sweepA.c0.Set(uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f));
        in.sweepA.c = in.sweepA.c0;
        in.sweepA.a0 = in.sweepA.a = i % 3 == 0 ? uniform(-3, 3) : 0.0f;
        in.sweepA.alpha0 = 0;
        // The ball starts near the edge, at about its own radius, and moves up to 1.5 m.
        const float reach = circle.m_radius + uniform(-0.05f, 0.5f);
        const float angle = uniform(0, 6.2832f);
        in.sweepB.localCenter = i % 10 == 5 ? circle.m_p : b2Vec2_zero;  // off the centre at 0
        in.sweepB.c0 = in.sweepA.c0 + v1 + b2Vec2(reach * std::cos(angle), reach * std::sin(angle));
        const float speed = i % 2 ? uniform(0, 0.05f) : uniform(0, 1.5f);
        const float heading = uniform(0, 6.2832f);
        in.sweepB.c = in.sweepB.c0 + b2Vec2(speed * std::cos(heading), speed * std::sin(heading));
        in.sweepB.a0 = uniform(-3, 3);
        in.sweepB.a = in.sweepB.a0 + uniform(-0.5f, 0.5f);
        in.sweepB.alpha0 = i % 6 == 0 ? uniform(0, 0.9f) : 0.0f;
        in.tMax = i % 8 == 0 ? uniform(0.1f, 1.0f) : 1.0f;
        if (i % 9 == 0) std::swap(in.proxyA, in.proxyB), std::swap(in.sweepA, in.sweepB);

        b2TOIOutput ours, theirs;
        b2TimeOfImpact(&ours, &in);
        library(&theirs, &in);
        ASSERT_EQ(ours.state == b2TOIOutput::e_touching, theirs.state == b2TOIOutput::e_touching)
            << "case " << i;
        if (theirs.state == b2TOIOutput::e_touching) {
            EXPECT_EQ(ours.t, theirs.t) << "case " << i;
            ++touching;
        }
    }
    const uint64_t atOnce = AnsweredAtOnce() - before;
    EXPECT_GT(touching, cases / 20);
    EXPECT_GT(atOnce, uint64_t(cases / 3));
    EXPECT_LT(atOnce, uint64_t(cases - touching));
}

// A ball thrown down at 90 m/s onto one thin edge stops on it; once it rolls along it, the
// step's questions are answered at once.
TEST(TimeOfImpact, AFastBallStopsOnAThinEdgeAndARollingOneCostsNoSearch) {
    PhysicsSettings settings;
    settings.gravity = {0, -10};
    PhysicsWorld world(settings);
    const BodyId ground = world.CreateBody({});
    const PhysicsMaterial dead{1.0f, 0.3f, 0.0f};
    world.SetChainPaths(ground, {}, {{{-2, 0}, {2, 0}, {2, -0.02f}, {-2, -0.02f}}}, dead);
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.position = {-1.5f, 3.75f};  // half a step short of the edge after two steps
    def.linearVelocity = {1, -90};
    const BodyId ball = world.CreateBody(def);
    world.CreateCircle(ball, {dead}, Circle{0.1f});
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
    EXPECT_GT(world.GetPosition(ball).y, 0.05f);
    const PhysicsStats rolling = world.GetStats();
    for (int i = 0; i < 20; ++i) world.Step(1.0f / 60);
    const PhysicsStats later = world.GetStats();
    EXPECT_GT(world.GetPosition(ball).y, 0.05f);
    EXPECT_GT(later.toiQuestions, rolling.toiQuestions);
    EXPECT_EQ(later.toiQuestions - rolling.toiQuestions,
              later.toiAnsweredAtOnce - rolling.toiAnsweredAtOnce);
}
// Balls poured in a heap onto a toothed floor, some thrown down fast, a kinematic paddle
// sweeping through them: with the stand-ins every body ends where the library alone puts it, to
// the bit and every contact event comes in the same order (Box2D's contact list order), while the
// stand-ins answered most questions and left the library impacts to find.
TEST(TimeOfImpact, AHeapPlaysOutBitForBitAsWithTheLibraryAlone) {
    struct Run {
        std::vector<glm::vec2> at;
        std::vector<uint64_t> events;  // type, and the two bodies' numbers
        PhysicsStats stats;
    };
    auto play = [](bool libraryAlone) {
        physics_detail::UseLibraryAlone(libraryAlone);
        PhysicsSettings settings;
        settings.gravity = {0, -10};
        PhysicsWorld world(settings);
        std::vector<glm::vec2> floor;
        for (int i = 0; i <= 20; ++i)
            floor.push_back({-2.0f + 0.2f * float(i), i % 2 ? 0.1f : 0.0f});
        floor.push_back({2, -0.5f});
        floor.push_back({-2, -0.5f});
        const BodyId ground = world.CreateBody({});
        world.SetChainPaths(ground, {},
                            {floor,
                             {{-2.2f, -0.5f}, {-2, -0.5f}, {-2, 4}, {-2.2f, 4}},
                             {{2, -0.5f}, {2.2f, -0.5f}, {2.2f, 4}, {2, 4}}});
        BodyDef paddleDef;
        paddleDef.type = BodyType::Kinematic;
        paddleDef.position = {0, 1};
        paddleDef.angularVelocity = 3;
        world.CreateBox(world.CreateBody(paddleDef), {}, Box{{0.6f, 0.04f}});
        std::vector<BodyId> balls;
        for (int i = 0; i < 40; ++i) {
            BodyDef def;
            def.type = BodyType::Dynamic;
            def.position = {-1.6f + 0.21f * float(i % 16), 1.5f + 0.21f * float(i / 16)};
            if (i % 7 == 0) def.linearVelocity = {0.5f, -60};
            def.user = uint64_t(i + 1);
            balls.push_back(world.CreateBody(def));
            world.CreateCircle(balls.back(), {}, Circle{0.1f});
        }
        std::vector<uint64_t> events;
        for (int i = 0; i < 240; ++i) {
            world.Step(1.0f / 60);
            for (const ContactEvent& e : world.TakeEvents()) {
                events.push_back(uint64_t(e.type) << 16 | e.a.bodyUser << 8 | e.b.bodyUser);
            }
        }
        physics_detail::UseLibraryAlone(false);
        Run run{{}, std::move(events), world.GetStats()};
        for (BodyId b : balls) run.at.push_back(world.GetPosition(b));
        return run;
    };
    const Run library = play(true);
    const uint64_t questions = PhysicsWorld().GetStats().toiQuestions;
    const uint64_t atOnce = PhysicsWorld().GetStats().toiAnsweredAtOnce;
    const Run ours = play(false);
    ASSERT_EQ(ours.at.size(), library.at.size());
    for (size_t i = 0; i < ours.at.size(); ++i) {
        EXPECT_EQ(ours.at[i].x, library.at[i].x) << "ball " << i;
        EXPECT_EQ(ours.at[i].y, library.at[i].y) << "ball " << i;
    }
    EXPECT_GT(library.events.size(), 100u);
    EXPECT_EQ(ours.events, library.events);
    EXPECT_EQ(ours.stats.contactCount, library.stats.contactCount);
    const uint64_t asked = ours.stats.toiQuestions - questions;
    const uint64_t answered = ours.stats.toiAnsweredAtOnce - atOnce;
    EXPECT_GT(answered, asked / 2);
    EXPECT_LT(answered, asked);  // the library searched the rest
}
#endif

}  // namespace
}  // namespace dd
