// MoveTweenAnim: slides in from one side on every enabling.
#include "ui_motion/move_tween_anim.h"

#include <gtest/gtest.h>

#include "motion_fixture.h"
#include "platform/ui/rect_transform.h"

using namespace dd;

TEST_F(UiMotionTest, MoveTweenAnimSlidesInFromItsSideInWorldSpace) {
    GameObject* o = Make({2, 3, 0});
    auto* m = o->AddComponent<MoveTweenAnim>();
    m->_moveMode = MoveTweenAnim::eMOVE_MODE::Right;
    o->SetActive(true);
    EXPECT_EQ(o->transform().position(), glm::vec3(1002, 3, 0));
    Run(0.25f);  // the spring overshoots: already past the rest at half time
    EXPECT_NEAR(o->transform().position().x, 1002 - 1000 * Ease(EaseType::spring, 0.5f), 1e-3f);
    Run(0.25f);
    EXPECT_EQ(o->transform().position(), glm::vec3(2, 3, 0));
}

TEST_F(UiMotionTest, MoveTweenAnimOnAnInterfaceElementAppliesTheWorldStartLocally) {
    GameObject* panel = engine.CreateObject("panel");
    panel->transform().SetPosition({500, 0, 0});
    GameObject* o = Make({20, 40, 0}, &panel->transform());
    o->AddComponent<RectTransform>();
    auto* m = o->AddComponent<MoveTweenAnim>();
    m->_moveMode = MoveTweenAnim::eMOVE_MODE::Right;
    m->defaultValue = 100;
    o->SetActive(true);
    // World x is 520, so the start is x = 620, taken as a local coordinate.
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(620, 40, 0));
    Run(0.5f);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(20, 40, 0));
}

TEST_F(UiMotionTest, MoveTweenAnimKeepsItsRestUnlessThatIsTheOrigin) {
    struct Case {
        glm::vec3 first;  // local position at the first enabling
        glm::vec3 rest;   // where it ends after being moved to (5, 0, 0) and enabled again
    };
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}},  // captured once
        {{0, 0, 0}, {5, 0, 0}},  // (0, 0, 0) reads as "not captured": captured again
    };
    for (const Case& c : cases) {
        GameObject* o = Make(c.first);
        auto* m = o->AddComponent<MoveTweenAnim>();
        m->_moveMode = MoveTweenAnim::eMOVE_MODE::Left;
        o->SetActive(true);
        Run(0.5f);
        o->SetActive(false);
        o->transform().SetLocalPosition({5, 0, 0});
        o->SetActive(true);
        EXPECT_EQ(o->transform().position().x, c.rest.x - 1000);
        Run(0.5f);
        EXPECT_EQ(o->transform().localPosition(), c.rest);
        EXPECT_EQ(running(), 0);
    }
}
