// The level's look beyond the sand: the scenery's layers trailing the camera, the goal cup's glow,
// sleeping and waking balls, the crumbs of digging. All drawing only: nothing here moves a body.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/ball_look.h"
#include "gameplay/dig_crumbs.h"
#include "gameplay/finish.h"
#include "gameplay/goal_cup.h"
#include "gameplay/level_fixture.h"
#include "gameplay/level_theme.h"
#include "gameplay/scenery.h"
#include "platform/render/scene_camera.h"
#include "terrain/digging.h"

using namespace level_test;

namespace {
using WorldLookTest = LevelTest;

dd::MeshFilter* Layer(dd::Engine& engine, dd::GameObject* parent, const char* name) {
    dd::GameObject* o = engine.CreateObject(name, &parent->transform());
    o->AddComponent<dd::MeshRenderer>()->sharedMaterial = std::make_shared<dd::Material>();
    return o->AddComponent<dd::MeshFilter>();
}

float LowestY(const dd::Mesh& m) {
    float y = 1e9f;
    for (const glm::vec3& p : m.positions) y = std::min(y, p.y);
    return y;
}
}  // namespace

// Each layer moves by its share of the camera's move, and no mesh is built until it is drawn;
// then the sky blends from the palette's top colour to its bottom one, and the floor's top is
// where the goal container stands.
TEST_F(WorldLookTest, SceneryLayersTrailTheCameraAndAreBuiltWhenDrawn) {
    engine.input().screenSize = {540, 960};
    dd::GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 2, -10});
    cam->AddComponent<dd::SceneCamera>();
    dd::GameObject* goal = engine.CreateObject("Goal");
    goal->transform().SetPosition({1, -20, 0});
    goal->AddComponent<Finish>();
    dd::GameObject* box = engine.CreateObject("Box", &goal->transform());
    dd::GameObject* bottom = engine.CreateObject("Bottom", &box->transform());
    bottom->transform().SetLocalPosition({0, -1.1f, 0});
    bottom->transform().SetLocalScale({4, 0.25f, 0.8f});

    dd::GameObject* o = engine.CreateObjectForBuilding("Scenery");
    auto* scenery = o->AddComponent<Scenery>();
    scenery->sky = Layer(engine, o, "Sky");
    scenery->far = Layer(engine, o, "Far");
    scenery->near = Layer(engine, o, "Near");
    scenery->floor = Layer(engine, o, "Floor");
    engine.FinishBuilding(*o);
    Frame();
    EXPECT_FLOAT_EQ(scenery->floorTop, -20 - 1.1f - 0.125f);

    cam->transform().SetPosition({0, -8, -10});
    Frame();
    EXPECT_FLOAT_EQ(scenery->sky->transform().position().y, -8);
    EXPECT_FLOAT_EQ(scenery->far->transform().position().y, -8 * scenery->farFollow);
    EXPECT_FLOAT_EQ(scenery->near->transform().position().y, -8 * scenery->nearFollow);
    for (dd::MeshFilter* f : {scenery->sky.get(), scenery->far.get(), scenery->floor.get()}) {
        ASSERT_TRUE(f->mesh);
        EXPECT_TRUE(f->mesh->positions.empty()) << "built before any draw";
        f->mesh->Prepare();
        EXPECT_FALSE(f->mesh->positions.empty());
        EXPECT_EQ(f->mesh->Validate(), "");
    }
    const ThemePalette& p = LevelTheme::CurrentPalette();
    const dd::Mesh& sky = *scenery->sky->mesh;
    const auto colourAt = [&](bool top) {
        size_t best = 0;
        for (size_t i = 0; i < sky.positions.size(); ++i)
            if (top ? sky.positions[i].y > sky.positions[best].y
                    : sky.positions[i].y < sky.positions[best].y)
                best = i;
        return sky.colours[best];
    };
    EXPECT_EQ(colourAt(true), p.skyTop.vec4());
    EXPECT_EQ(colourAt(false), p.skyBottom.vec4());
    EXPECT_LT(LowestY(*scenery->floor->mesh), scenery->floorTop - 20) << "reaches far down";
}

// Dark until the goal is met, then up and out again within glowTime.
TEST_F(WorldLookTest, TheGoalCupGlowsOnceWhenTheGoalIsMet) {
    dd::GameObject* goal = engine.CreateObject("Goal");
    goal->SetActive(false);
    auto* finish = goal->AddComponent<Finish>();
    dd::GameObject* o = engine.CreateObjectForBuilding("Box");
    auto* cup = o->AddComponent<GoalCup>();
    cup->finish = finish;
    cup->glow = Layer(engine, o, "Glow");
    engine.FinishBuilding(*o);
    dd::GameObject& glow = cup->glow->gameObject();
    RunFor(0.5f);
    EXPECT_FALSE(glow.activeSelf());

    finish->isComplete = true;
    float brightest = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        const float a = glow.GetComponent<dd::MeshRenderer>()->material()->color.a;
        if (glow.activeSelf()) brightest = std::max(brightest, a);
    }
    EXPECT_GT(brightest, 0.9f);
    EXPECT_FALSE(glow.activeSelf()) << "gone after " << cup->glowTime << " s";
    for (float age : {-1.0f, cup->glowTime, cup->glowTime + 1}) EXPECT_EQ(cup->GlowAt(age), 0);
}

// A sleeping ball's grey rises and falls about its own within breathDepth; a woken one flashes in
// from white to its colour; its body is never touched.
TEST_F(WorldLookTest, SleepingBallsBreatheAndAWakingOnePops) {
    MakeCamera();
    Ball* ball = MakeBall({0, 0});
    auto* look = engine.CreateObject("Ball Look")->AddComponent<BallLook>();
    const dd::Color grey = ball->inactiveColor;
    float lo = 2, hi = 0;
    for (int i = 0; i < int(look->breathPeriod * 60); ++i) {
        Frame();
        lo = std::min(lo, ball->mat->color.r / grey.r);
        hi = std::max(hi, ball->mat->color.r / grey.r);
    }
    EXPECT_NEAR(hi, 1 + look->breathDepth, 0.01f);
    EXPECT_NEAR(lo, 1 - look->breathDepth, 0.01f);
    EXPECT_EQ(ball->transform().position(), glm::vec3(0));

    ball->SetIsActive(true);
    const dd::Color woke = ball->mat->color;
    Frame();
    EXPECT_GT(ball->mat->color.r + ball->mat->color.g + ball->mat->color.b,
              woke.r + woke.g + woke.b + 0.3f)
        << "flashes white";
    RunFor(look->popTime + 0.1f);
    EXPECT_EQ(ball->mat->color, woke);
}

// While the cutter takes sand the crumbs stay within their cap; once it stops they are all gone
// after their life.
TEST_F(WorldLookTest, CrumbsFallWhileDiggingAndNeverPassTheirCap) {
    dd::GameObject* o = engine.CreateObjectForBuilding("Cutter");
    auto* cutter = o->AddComponent<Cutter>();
    cutter->SetEnabled(false);  // no finger: the test says when it takes sand
    auto* crumbs = o->AddComponent<DigCrumbs>();
    crumbs->maxCrumbs = 10;
    engine.FinishBuilding(*o);
    cutter->cutSand = true;
    size_t most = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        most = std::max(most, crumbs->crumbs().size());
        for (const DigCrumbs::Crumb& c : crumbs->crumbs()) EXPECT_LT(c.at.y, 3) << "they fall";
    }
    EXPECT_EQ(most, 10u);
    cutter->cutSand = false;
    RunFor(crumbs->life + 0.05f);
    EXPECT_TRUE(crumbs->crumbs().empty());
}
