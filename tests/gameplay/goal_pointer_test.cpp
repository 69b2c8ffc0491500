// The arrow that tells the player where the goal container is while it is out of view.
#include "gameplay/goal_pointer.h"

#include <gtest/gtest.h>

#include "gameplay/level_fixture.h"
#include "platform/render/scene_camera.h"

using namespace level_test;

TEST_F(LevelTest, TheGoalPointerShowsUnderTheContainerUntilItComesIntoView) {
    dd::GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<dd::SceneCamera>()->fieldOfView = 84;
    dd::GameObject* goal = engine.CreateObject("Goal");
    dd::GameObject* ui = engine.CreateObject("Goal Pointer");
    dd::GameObject* arrow = engine.CreateObject("Arrow", &ui->transform());
    auto* pointer = ui->AddComponent<GoalPointer>();
    pointer->goal = goal;
    pointer->arrow = arrow;
    Frame();  // started

    struct Case {
        glm::vec2 goalAt;
        bool shown;
        float side;  // the sign of the arrow's x
    } cases[] = {
        {{0, -30}, true, 0}, {{-3, -30}, true, -1}, {{40, -30}, true, 1},
        // The view reaches down to about y = -9; the container's top is 1.1 above its centre.
        {{0, -10.4f}, true, 0}, {{0, -9.8f}, false, 0}, {{0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        goal->transform().SetPosition({c.goalAt, 0});
        Frame();
        EXPECT_EQ(arrow->activeSelf(), c.shown) << c.goalAt.x << ", " << c.goalAt.y;
        if (!c.shown) continue;
        glm::vec3 p = arrow->transform().localPosition();
        if (c.side == 0) {
            EXPECT_NEAR(p.x, 0, 1) << c.goalAt.x;
        } else {
            EXPECT_GT(p.x * c.side, 100) << c.goalAt.x;
        }
        EXPECT_LE(std::abs(p.x), 440);  // never off the screen's side
        EXPECT_GT(p.y, 0);
    }
}
