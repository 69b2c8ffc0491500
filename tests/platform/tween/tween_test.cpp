// Tweens bound to scene objects, stepped by the engine's frame.
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/tween/tween_runner.h"

using namespace dd;

namespace {
// Frames of 1/16 s: exact in binary, so clock readings land on the values the tests name.
constexpr float kFrame = 1.0f / 16;

class TweenTest : public ::testing::Test {
protected:
    // A fresh engine for each test, so no tween or clock reading carries over.
    Engine engine;

    // Ticks until the game clock has advanced by `seconds` (a multiple of kFrame).
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame: 0.5 s gives 8 ticks and
        // 0.25 s gives 4.
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }
    // The position is local, so with a parent it is an offset from that parent.
    GameObject* Make(glm::vec3 position = glm::vec3(0), Transform* parent = nullptr) {
        GameObject* o = engine.CreateObject("o", parent);
        o->transform().SetLocalPosition(position);
        return o;
    }
    // Counts the tweens of the whole engine, not those of one object.
    int running() { return engine.Service<TweenRunner>().count(); }
};

// With a linear ease the expected values can be worked out as from + (to - from) * elapsed / time.
TweenOptions Linear(float time = 1, float delay = 0) {
    return {.time = time, .delay = delay, .ease = EaseType::linear};
}
}  // namespace

TEST_F(TweenTest, MoveToDrivesOnlyTheNamedAxesAndCompletesOnce) {
    GameObject* o = Make({0, 0, 3});
    int completed = 0;
    TweenOptions opt = Linear();
    opt.onComplete = [&] { ++completed; };
    TweenId id = MoveTo(*o, {.x = 10}, opt);
    EXPECT_TRUE(IsTweening(id));

    Run(0.5f);
    EXPECT_FLOAT_EQ(o->transform().position().x, 5);
    o->transform().SetPosition({5, 7, 3});  // someone else owns y
    Run(0.5f);
    // The y of 7 set from outside survives to the end, so the tween writes x alone and does not
    // put back the position it saw at its start.
    EXPECT_EQ(o->transform().position(), glm::vec3(10, 7, 3));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(IsTweening(id));
    EXPECT_FALSE(IsTweening(*o));
    // Runs past the end to show that a finished tween does not report completion again.
    Run(0.5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultsAreOneSecondEaseOutExpoInWorldSpace) {
    GameObject* parent = Make({100, 0, 0});
    GameObject* child = Make({0, 0, 0}, &parent->transform());
    MoveTo(*child, {.x = 110});
    Run(0.5f);
    // The child starts at world x 100 and has 10 to go; easeOutExpo has covered 0.96875 of that at
    // half time.
    EXPECT_NEAR(child->transform().position().x, 100 + 10 * 0.96875f, 1e-4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(child->transform().position().x, 110);
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 10);

    MoveTo(*child, {.x = 110}, {.space = Space::Self});  // the same number, now local
    // In its parent's space the child goes from 10 to 110, which puts it at 210 in the world.
    Run(1);
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, 110);
}

TEST_F(TweenTest, FromTweenJumpsAtOnceAndWaitsThroughItsDelay) {
    GameObject* o = Make({2, 3, 0});
    MoveFrom(*o, {.x = 1002}, Linear(0.5f, 0.5f));
    EXPECT_EQ(o->transform().position(), glm::vec3(1002, 3, 0));  // before any frame
    // The delay ends on this frame with no tween time spent yet, so the object still stands at the
    // start value.
    Run(0.5f);
    EXPECT_FLOAT_EQ(o->transform().position().x, 1002);
    // Half of the 0.5 s tween: 1002 - 1000 * 0.5 = 502.
    Run(0.25f);
    EXPECT_FLOAT_EQ(o->transform().position().x, 502);
    Run(0.25f);
    EXPECT_EQ(o->transform().position(), glm::vec3(2, 3, 0));
}

TEST_F(TweenTest, ToTweenStartsFromWhereTheObjectIsWhenItsDelayEnds) {
    GameObject* o = Make();
    ScaleTo(*o, {.x = 3, .y = 3}, Linear(1, 0.5f));
    Run(0.25f);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
    // Changed during the delay, so the tween has to start from 2 and not from the 1 it was created
    // at.
    o->transform().SetLocalScale({2, 2, 5});
    // The first 0.25 s use up the delay and the other 0.5 s are half the tween: 2 + (3 - 2) * 0.5
    // = 2.5. The z of 5 was not named and stays.
    Run(0.25f + 0.5f);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(2.5f, 2.5f, 5));
}

TEST_F(TweenTest, LoopsRestartAndPingPongsReturn) {
    struct Case {
        LoopType loop;
        // Number of runs, with -1 for no end. A ping-pong counts each leg, so 2 ends back at the
        // start and 3 ends on the target.
        int count;
        float at;
        float scale;  // expected x after `at` seconds, tween 1 -> 2 over 1 s, linear
        bool running;
    };
    const Case cases[] = {
        {LoopType::loop, -1, 0.5f, 1.5f, true},
        {LoopType::loop, -1, 1.25f, 1.25f, true},      // restarted from 1
        {LoopType::loop, -1, 7.75f, 1.75f, true},      // for ever
        {LoopType::loop, 2, 3, 2, false},              // two runs, ends on the target
        {LoopType::pingPong, -1, 1.25f, 1.75f, true},  // on its way back
        {LoopType::pingPong, -1, 2, 1, true},
        {LoopType::pingPong, -1, 2.5f, 1.5f, true},
        {LoopType::pingPong, 2, 3, 1, false},  // there and back
        {LoopType::pingPong, 3, 4, 2, false},
    };
    for (const Case& c : cases) {
        GameObject* o = Make();
        int completed = 0;
        TweenOptions opt = Linear();
        opt.loop = c.loop;
        opt.loopCount = c.count;
        opt.onComplete = [&] { ++completed; };
        ScaleTo(*o, {.x = 2}, opt);
        // Whole seconds are finished runs and the rest is progress in the current one. A loop at
        // 7.75 s is at 1 + 0.75; a ping-pong at 1.25 s is 0.25 into its way back, at 2 - 0.25 =
        // 1.75.
        Run(c.at);
        SCOPED_TRACE(std::string(LoopTypeName(c.loop)) + " x" + std::to_string(c.count) + " at " +
                     std::to_string(c.at));
        EXPECT_FLOAT_EQ(o->transform().localScale().x, c.scale);
        EXPECT_EQ(IsTweening(*o), c.running);
        EXPECT_EQ(completed, c.running ? 0 : 1);
        // The endless cases would otherwise keep running through the cases after them. The tick of
        // zero length gives the engine a frame without moving the clock.
        engine.Destroy(o);
        engine.Tick(0);
    }
    EXPECT_EQ(LoopTypeFromName("pingPong"), LoopType::pingPong);
    EXPECT_FALSE(LoopTypeFromName("PingPong"));
}

TEST_F(TweenTest, IgnoreTimeScaleRunsOnTheRealClockWhilePaused) {
    GameObject* o = Make();
    // Neither tween can produce -1, so a 0 in scaled proves that its callback was called.
    float scaled = -1, real = -1;
    ValueTo(
        *Make(), 0, 1, [&](float v) { scaled = v; }, Linear());
    TweenOptions opt = Linear();
    opt.ignoreTimeScale = true;
    ValueTo(
        *o, 0, 1, [&](float v) { real = v; }, opt);
    // From here the ticks move only the real clock, so Run(0.5f) stands for half a second of real
    // time and none of game time.
    engine.time().timeScale = 0;
    Run(0.5f);
    EXPECT_EQ(scaled, 0);  // stepped, but the game clock stands still
    EXPECT_FLOAT_EQ(real, 0.5f);
    Run(0.5f);
    EXPECT_EQ(real, 1);
    EXPECT_FALSE(IsTweening(*o));
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
    GameObject* o = Make();
    std::string log;
    TweenOptions first = Linear(), second = Linear();
    first.onComplete = [&] { log += "first "; };
    second.onComplete = [&] { log += "second "; };
    MoveTo(*o, {.x = 10}, first);
    ScaleTo(*o, {.x = 2}, Linear());
    Run(0.5f);
    MoveTo(*o, {.x = -10}, second);  // from x = 5
    EXPECT_EQ(running(), 2);         // replaced, not stacked; the scale tween runs on
    Run(0.5f);
    // The second tween is half way from 5 to -10: 5 - 15 * 0.5 = -2.5. The first would have
    // reached 10 by now.
    EXPECT_FLOAT_EQ(o->transform().position().x, -2.5f);
    EXPECT_EQ(o->transform().localScale().x, 2);
    Run(0.5f);
    EXPECT_EQ(o->transform().position().x, -10);
    EXPECT_EQ(log, "second ");
}

TEST_F(TweenTest, StoppingLeavesTheValueWhereItIsWithoutCompleting) {
    GameObject* o = Make();
    int completed = 0;
    TweenOptions opt = Linear();
    opt.onComplete = [&] { ++completed; };
    MoveTo(*o, {.x = 10}, opt);
    ScaleTo(*o, {.x = 2}, opt);
    ValueTo(
        *o, 0, 1, [](float) {}, opt);
    Run(0.5f);
    // Stopping by kind ends the move only; the scale and value tweens run on until StopTweens
    // takes whatever is left.
    StopTween(*o, TweenKind::Move);
    EXPECT_FALSE(IsTweening(*o, TweenKind::Move));
    EXPECT_TRUE(IsTweening(*o, TweenKind::Scale));
    StopTweens(*o);
    EXPECT_FALSE(IsTweening(*o));
    // Long enough for all three to have finished had they not been stopped. The values must stay
    // at their halfway points, 5 between 0 and 10 and 1.5 between 1 and 2.
    Run(1);
    EXPECT_FLOAT_EQ(o->transform().position().x, 5);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.5f);
    EXPECT_EQ(completed, 0);
}

namespace {
struct Fader : Component {
    float alpha = 0;
};
}  // namespace

TEST_F(TweenTest, TweensDieSilentlyWithTheirObjectOrOwner) {
    GameObject* o = Make();
    int completed = 0;
    TweenOptions opt = Linear();
    opt.onComplete = [&] { ++completed; };
    MoveTo(*o, {.x = 10}, opt);
    ScaleFrom(*o, {.x = 0}, opt);

    // The callback reaches into the component: it must stop once the component is gone, even
    // though its object lives on (the sanitizer build catches a late call).
    GameObject* keeper = Make();
    Fader* fader = keeper->AddComponent<Fader>();
    ValueTo(
        *fader, 0, 1, [fader](float v) { fader->alpha = v; }, opt);
    // Stops well short of the 1 s duration, so all three tweens are still under way when their
    // owners are destroyed.
    Run(0.25f);
    engine.Destroy(o);
    engine.Destroy(fader);
    Run(1);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CallbacksMayChainReplaceAndDestroy) {
    GameObject* o = Make();
    std::string log;
    TweenOptions hop = Linear(0.25f);
    // Runs while the tweens are being stepped: it starts another move on the same object, whose
    // own completion then destroys that object.
    hop.onComplete = [&] {
        log += "a ";
        TweenOptions back = Linear(0.25f);
        back.onComplete = [&] {
            log += "b ";
            engine.Destroy(o);
        };
        MoveTo(*o, {.x = 0}, back);
    };
    MoveTo(*o, {.x = 1}, hop);
    // Its last update replaces the tween: the replaced one does not complete.
    GameObject* v = Make();
    TweenOptions once = Linear(0.5f);
    once.onComplete = [&] { log += "replaced completed "; };
    auto dot = [&](float) { log += "."; };
    auto replace = [&](float x) {
        // Comparing with == works because the last update delivers the target value itself. The
        // new tween has the same owner and kind, so it takes the place of the one now calling.
        if (x == 1) ValueTo(*v, 10, 20, dot, Linear(0));
    };
    ValueTo(*v, 0, 1, replace, once);
    Run(0.25f);
    EXPECT_EQ(log, "a ");
    EXPECT_EQ(o->transform().position().x, 1);
    // Two things end by this point: the move back completes, logs b and destroys its object, and
    // the value tween reaches 1 and replaces itself.
    Run(0.25f);
    EXPECT_EQ(log, "a b ");  // the replacement takes its first step next frame
    Run(0.5f);
    // A tween of zero duration takes a single step and is done, hence one dot and nothing left
    // running.
    EXPECT_EQ(log, "a b .");
    EXPECT_EQ(running(), 0);
}
