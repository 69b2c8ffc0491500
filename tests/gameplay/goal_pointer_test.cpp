// The arrow that tells the player where the goal container is while it is out of view.
#include "gameplay/goal_pointer.h"

#include <gtest/gtest.h>

#include "gameplay/level_fixture.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/rect_transform.h"

using namespace level_test;

namespace {
class GoalPointerTest : public LevelTest {
protected:
    dd::GameObject* goal = nullptr;
    dd::GameObject* arrow = nullptr;
    dd::SceneCamera* camera = nullptr;

    void Make(glm::ivec2 screen) {
        engine.input().screenSize = screen;
        dd::GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<dd::SceneCamera>();
        camera->fieldOfView = 84;
        goal = engine.CreateObject("Goal");
        // As in the levels: a screen-wide element with the arrow anchored at its bottom centre.
        dd::GameObject* ui = engine.CreateObject("Goal Pointer");
        auto* area = ui->AddComponent<dd::RectTransform>();
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 1};
        area->sizeDelta = {0, 0};
        arrow = engine.CreateObject("Arrow", &ui->transform());
        auto* rt = arrow->AddComponent<dd::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0};
        rt->sizeDelta = {140, 120};
        auto* pointer = ui->AddComponent<GoalPointer>();
        pointer->goal = goal;
        pointer->arrow = arrow;
        Frame();  // started
    }
    // The arrow's rect in screen pixels, top-left origin: {left, top}, {right, bottom}.
    std::pair<glm::vec2, glm::vec2> ArrowOnScreen() {
        const dd::Rect r = arrow->GetComponent<dd::RectTransform>()->CanvasRect();
        const dd::CanvasFit fit = dd::FitCanvas(glm::vec2(engine.input().screenSize));
        return {fit.ToScreen(dd::CanvasToTopDown({r.x, r.y + r.height})),
                fit.ToScreen(dd::CanvasToTopDown({r.x + r.width, r.y}))};
    }
};
}  // namespace

TEST_F(GoalPointerTest, ShowsOnTheScreensBottomEdgeUnderTheContainerOnEveryShape) {
    Make({540, 960});
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(450, 1000), glm::ivec2(1440, 3200),
                              glm::ivec2(600, 800), glm::ivec2(768, 1024)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        engine.input().screenSize = screen;
        struct Case {
            glm::vec2 goalAt;
            bool shown;
            float side;  // where the arrow sits: -1 left of the centre, 0 under it, 1 right
        } cases[] = {
            {{0, -60}, true, 0},
            {{-3, -60}, true, -1},
            {{40, -60}, true, 1},
            {{0, 0}, false, 0},
        };
        for (const Case& c : cases) {
            goal->transform().SetPosition({c.goalAt, 0});
            RunFor(1);  // it glides to its place
            EXPECT_EQ(arrow->activeSelf(), c.shown) << c.goalAt.x << ", " << c.goalAt.y;
            if (!c.shown) continue;
            const auto [min, max] = ArrowOnScreen();
            EXPECT_TRUE(min.x >= 0 && max.x <= screen.x) << "on the screen: " << min.x;
            EXPECT_TRUE(max.y <= screen.y && max.y > screen.y * 0.85f)
                << "at the bottom: " << max.y;
            const float middle = (min.x + max.x) / 2 - screen.x / 2.0f;
            if (c.side == 0) {
                EXPECT_NEAR(middle, 0, 1);
            } else {
                EXPECT_GT(middle * c.side, screen.x * 0.1f);
            }
        }
    }
}

TEST_F(GoalPointerTest, StandsBesideTheWayIntoTheContainerAndHidesOnceItComesIntoView) {
    Make({540, 960});
    // The view reaches down to about y = -9; the container's top is 1.1 above its centre. The
    // sand just above it, where the player digs the way in, shows at the bottom of the screen.
    goal->transform().SetPosition({0, -10.4f, 0});
    Frame();
    EXPECT_TRUE(arrow->activeSelf());
    const auto [min, max] = ArrowOnScreen();
    const float left = camera->WorldToScreenPoint({-1.8f, -9.3f, 0}).x;
    const float right = camera->WorldToScreenPoint({1.8f, -9.3f, 0}).x;
    EXPECT_TRUE(max.x <= left || min.x >= right) << min.x << ".." << max.x << " over the way in";
    goal->transform().SetPosition({0, -9.8f, 0});
    Frame();
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(GoalPointerTest, StepsAsideFromTheBallsAtTheBottomOfTheViewAndGlidesThere) {
    Make({540, 960});
    goal->transform().SetPosition({0, -60, 0});
    Frame();
    ASSERT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(arrow->transform().localPosition().x, 0, 1);

    // A pocket of balls right above the arrow, where the player must dig.
    const glm::vec3 arrowWorld =
        camera->ScreenToWorldPoint({(ArrowOnScreen().first + ArrowOnScreen().second) / 2.0f, 10});
    for (float dx : {-0.3f, 0.0f, 0.3f}) MakeBall({arrowWorld.x + dx, arrowWorld.y});
    RunFor(1);
    const auto [min, max] = ArrowOnScreen();
    for (Ball* b : engine.FindObjectsOfType<Ball>()) {
        const glm::vec3 p = camera->WorldToScreenPoint(b->transform().position());
        EXPECT_TRUE(p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y)
            << "a ball under the arrow at " << p.x << ", " << p.y;
    }
    const float aside = arrow->transform().localPosition().x;
    EXPECT_GT(std::abs(aside), 140);
    // Turned back toward the container it stepped away from.
    const float turn = std::sin(glm::radians(arrow->transform().eulerAngles().z));
    EXPECT_LT(turn * aside, 0) << arrow->transform().eulerAngles().z;

    // The balls gone, it glides back under the container rather than jumping.
    for (Ball* b : engine.FindObjectsOfType<Ball>()) engine.Destroy(&b->gameObject());
    Frame();
    Frame();
    const float next = arrow->transform().localPosition().x;
    EXPECT_LT(std::abs(next), std::abs(aside));
    EXPECT_GT(std::abs(next), 1);
    RunFor(1);
    EXPECT_NEAR(arrow->transform().localPosition().x, 0, 1);
}
