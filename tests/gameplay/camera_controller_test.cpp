// The camera follows the lowest registered ball down, never up, and finishes at the container.
#include "gameplay/camera_controller.h"

#include <gtest/gtest.h>

#include "gameplay/level_fixture.h"
#include "platform/core/smooth_damp.h"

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
    const Case cases[] = {
        {{-5}, 0}, {{-5, -5}, 1}, {{-5, -5, -5}, 1}, {{-6, -5}, 0}, {{-5, -4, -7, -7}, 2}, {{-1, -2, -2}, 1}};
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
