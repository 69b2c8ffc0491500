// The camera follows the lowest registered ball down, never up, and finishes at the container.
#include "gameplay/camera_controller.h"

#include <gtest/gtest.h>

#include "gameplay/finish.h"
#include "gameplay/level_fixture.h"
#include "gameplay/play_watch.h"
#include "platform/anim/animator.h"
#include "platform/core/smooth_damp.h"
#include "platform/render/scene_camera.h"
#include "terrain/digging.h"

using namespace level_test;

namespace {
class CameraTest : public LevelTest {
protected:
    CameraController* camera = nullptr;
    void SetUp() override {
        LevelTest::SetUp();
        camera = MakeCamera({0, -20, -10});
    }
    dd::GameObject* Marker(float x, float y) {
        dd::GameObject* o = engine.CreateObject("ball");
        o->transform().SetPosition({x, y, 0});
        camera->AddBall(o->transform());
        return o;
    }
    glm::vec3 Position() const { return camera->transform().position(); }
};
}  // namespace

TEST_F(CameraTest, SlidesDownTowardTheLowestBallPlusOffsetAndNeverUp) {
    camera->offset = 2;
    Marker(3, -10);
    Marker(5, -30);
    float lastY = Position().y;
    for (int i = 0; i < 300; ++i) {
        Frame();
        EXPECT_LE(Position().y, lastY);   // steadily down
        EXPECT_GE(Position().y, -28.0f);  // never past the target
        lastY = Position().y;
    }
    EXPECT_NEAR(Position().y, -28, 0.01f);
    EXPECT_NEAR(Position().x, 0, 0.01f);
    EXPECT_EQ(Position().z, -10);
    EXPECT_EQ(camera->lowestBallPublic->transform().position().y, -30);

    // A camera at or below the target stays.
    camera->transform().SetPosition({0, -29, -10});
    RunFor(0.5f);
    EXPECT_EQ(Position(), glm::vec3(0, -29, -10));
}

TEST_F(CameraTest, TheSecondRegistrationWinsTiesAndOnlyAStrictlyLowerBallBeatsIt) {
    EXPECT_EQ(camera->LowestBall(), nullptr);  // nobody registered
    struct Case {
        std::vector<float> heights;
        size_t lowest;
    };
    const Case cases[] = {{{-5}, 0},     {{-5, -5}, 1},         {{-5, -5, -5}, 1},
                          {{-6, -5}, 0}, {{-5, -4, -7, -7}, 2}, {{-1, -2, -2}, 1}};
    for (const Case& c : cases) {
        camera->balls.clear();
        std::vector<dd::GameObject*> markers;
        for (float y : c.heights) markers.push_back(Marker(0, y));
        EXPECT_EQ(camera->LowestBall(), &markers[c.lowest]->transform()) << c.heights.size();
    }
}

TEST_F(CameraTest, FinishGlidesToTheContainerOnceAndIgnoresLaterCalls) {
    Marker(0, -25);
    Marker(0, -26);
    camera->Finish({3, 4, 7});
    camera->Finish({9, 9, 9});
    EXPECT_TRUE(camera->finished);
    EXPECT_EQ(camera->finishPos, glm::vec3(3, 4, -10));
    RunFor(5);  // up as well: the finish move ignores the balls
    EXPECT_NEAR(Position().x, 3, 0.01f);
    EXPECT_NEAR(Position().y, 4, 0.01f);
}

TEST_F(CameraTest, FollowsASingleBallAndSkipsOnlyTheFrameThatFindsAGoneOne) {
    dd::GameObject* a = Marker(0, -40);
    dd::GameObject* b = Marker(0, -50);
    camera->Finish({0, -60, 0});
    RunFor(0.2f);
    glm::vec3 moving = Position();
    EXPECT_LT(moving.y, -20);

    // A gone ball fails the frame and leaves the list; the next frame goes on.
    dd::GameObject* c = Marker(0, -45);
    engine.Destroy(c);
    Frame();  // destroyed at the end of this frame
    glm::vec3 before = Position();
    Frame();
    EXPECT_EQ(Position(), before);
    EXPECT_EQ(camera->balls.size(), 2u);
    Frame();
    EXPECT_LT(Position().y, before.y);

    // One registration left: the camera goes on to the container.
    camera->RemoveBall(a->transform());
    camera->RemoveBall(a->transform());  // not registered any more: nothing happens
    EXPECT_EQ(camera->balls, std::vector<dd::ObjectRef>{b});
    RunFor(5);
    EXPECT_NEAR(Position().y, -60, 0.01f);
    EXPECT_EQ(camera->lowestBallPublic, dd::ObjectRef(b));
}

TEST_F(CameraTest, ALevelWithOnePreactiveBallFollowsIt) {
    Ball* ball = MakeBall({0, -30}, /*preactive=*/true);
    ASSERT_EQ(camera->balls.size(), 1u);
    RunFor(5);
    EXPECT_NEAR(Position().y, ball->transform().position().y, 0.01f);
}

namespace {
// Two awake balls resting at about y = -8 and a sleeping one; goal 2, nothing collected; the
// camera started at y = -5 and was sent to a container at y = -30.
class StallTest : public CameraTest {
protected:
    Ball* a = nullptr;
    Ball* b = nullptr;
    PlayWatch* watch = nullptr;
    Cutter* cutter = nullptr;
    void SetUp() override {
        CameraTest::SetUp();
        camera->transform().SetPosition({0, -5, -10});
        camera->offset = -2.5f;
        a = MakeBall({1, -8}, true);
        b = MakeBall({-1, -8.5f}, true);
        MakeBall({3, -12});
        MakeGameManager();
        cutter = engine.CreateObject("Cutter")->AddComponent<Cutter>();
        watch = engine.CreateObject("Play Watch")->AddComponent<PlayWatch>();
        camera->Finish({0, -30, 0});
    }
    void Move(Ball* ball, glm::vec2 by) {
        ball->transform().SetPosition(ball->transform().position() + glm::vec3(by, 0));
    }
};
}  // namespace

TEST_F(StallTest, StalledBallsOutrankTheContainerAndAFallingBallIsFollowedBackDown) {
    RunFor(4);  // nothing dug yet: resting balls are no stall
    EXPECT_FALSE(watch->stalled);
    EXPECT_NEAR(Position().y, -30, 0.05f);

    watch->dug = true;
    Move(a, {0, 0.06f});  // still for 2 s counts from the last move
    RunFor(1.9f);
    EXPECT_FALSE(watch->stalled);
    RunFor(0.2f);
    ASSERT_TRUE(watch->stalled);
    RunFor(4);  // back up to the lowest stalled ball, offset as when following
    EXPECT_NEAR(Position().y, -11, 0.05f);
    EXPECT_TRUE(camera->onStalled);

    // The balls fall: the camera follows them down, never up, and ends at the container once
    // they are in it.
    float lastY = Position().y;
    for (int i = 0; i < 195; ++i) {
        Move(a, {0, -0.1f});
        Move(b, {0, -0.1f});
        Frame();
        EXPECT_FALSE(watch->stalled);
        EXPECT_LE(Position().y, lastY + 1e-4f);
        EXPECT_GE(Position().y, b->transform().position().y - 2.5f - 0.01f);
        lastY = Position().y;
    }
    EXPECT_LT(Position().y, -25);
    auto* goal = engine.CreateObject("Goal")->AddComponent<Finish>();
    goal->counted = {dd::ObjectRef(&a->gameObject()), dd::ObjectRef(&b->gameObject())};
    FailCollider::BowlCollectedCount = 2;
    RunFor(3);
    EXPECT_NEAR(Position().y, -30, 0.05f);
}

TEST_F(StallTest, TheCameraHoldsStillUnderTheFingerAndNeverRisesAboveItsStart) {
    Frame();  // the level starts with the camera at -5
    watch->dug = true;
    camera->transform().SetPosition({0, 0, -10});  // above where the level started
    a->transform().SetPosition({1, 1, 0});
    b->transform().SetPosition({-1, 1, 0});
    cutter->canMove = false;  // no camera in this scene to dig through
    cutter->isMoving = true;
    RunFor(3);
    EXPECT_TRUE(watch->stalled);
    EXPECT_EQ(Position(), glm::vec3(0, 0, -10));
    cutter->isMoving = false;
    RunFor(4);
    EXPECT_NEAR(Position().y, -5, 0.05f);  // the stalled balls' -1.5, but no higher than -5
}

TEST_F(StallTest, AStallThatLastsOnTheBallsShowsTheHintUntilABallMoves) {
    dd::Animator* anim = watch->gameObject().AddComponent<dd::Animator>();
    watch->stuckAnim = anim;
    watch->dug = true;
    for (int i = 0; i < 600 && !camera->onStalled; ++i) Frame();
    ASSERT_TRUE(camera->onStalled);
    RunFor(7.8f);
    EXPECT_FALSE(anim->GetBool("Stuck"));
    RunFor(0.3f);
    EXPECT_TRUE(anim->GetBool("Stuck"));
    Move(a, {0.5f, 0});
    Frame();
    EXPECT_FALSE(anim->GetBool("Stuck"));
}

TEST_F(StallTest, WithNoAwakeBallLeftInPlayAndTheGoalNotMetTheLevelFails) {
    auto* zone = engine.CreateObject("Fail Zone")->AddComponent<FailCollider>();
    auto* goal = engine.CreateObject("Goal")->AddComponent<Finish>();
    Frame();
    goal->counted.emplace_back(&a->gameObject());  // collected
    FailCollider::BowlCollectedCount = 1;
    b->gameObject().SetTag("CollidedBall");  // lost, but counted by no zone
    RunFor(1.9f);
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::Play);
    EXPECT_TRUE(watch->inPlay.empty());
    RunFor(0.2f);
    EXPECT_EQ(UIManager::CurrentState, UIManager::GameState::LF);
    EXPECT_EQ(zone->i, 1);
}

TEST_F(CameraTest, TheViewNeverShowsPastTheLevelsWidth) {
    auto* cam = camera->gameObject().AddComponent<dd::SceneCamera>();
    cam->fieldOfView = 60;
    engine.input().screenSize = {540, 960};
    const float halfView = std::tan(glm::radians(30.0f)) * 10 * 540 / 960;  // 3.25
    struct Case {
        float halfWidth, x, expected;
    };
    for (const Case& c : {Case{5, 4, 5 - halfView}, Case{5, -9, halfView - 5}, Case{5, 1, 1},
                          Case{3, 2, 0}, Case{0, 7, 7}}) {
        camera->levelHalfWidth = c.halfWidth;
        EXPECT_NEAR(camera->ClampX(c.x), c.expected, 1e-4f) << c.halfWidth << " " << c.x;
    }
    camera->levelHalfWidth = 5;
    Marker(0, -30);
    camera->Finish({4, -30, 0});  // a container near the wall
    RunFor(5);
    EXPECT_NEAR(Position().x, 5 - halfView, 0.01f);
}

TEST(SmoothDamp, GlidesToTheTargetWithoutPassingItAndAgreesPerAxis) {
    glm::vec3 pos{0, 10, -10}, vel{0};
    float x = 10, xVel = 0;
    const glm::vec3 target{0, -5, -10};
    for (int i = 0; i < 180; ++i) {
        pos = dd::SmoothDamp(pos, target, vel, 0.5f, 1.0f / 60);
        x = dd::SmoothDamp(x, -5.0f, xVel, 0.5f, 1.0f / 60);
        ASSERT_GE(pos.y, target.y);
        ASSERT_NEAR(pos.y, x, 1e-4);
        ASSERT_EQ(pos.z, -10);
    }
    EXPECT_NEAR(pos.y, -5, 0.01f);  // six smoothing times later: there
    // No time passed: nothing moves, the velocity is kept.
    glm::vec3 kept = vel;
    EXPECT_EQ(dd::SmoothDamp(pos, {7, 7, 7}, vel, 0.5f, 0), pos);
    EXPECT_EQ(vel, kept);
}
