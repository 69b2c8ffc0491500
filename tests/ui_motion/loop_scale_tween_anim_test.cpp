// LoopScaleTweenAnim: the endless pulse and its delayed start.
#include "ui_motion/loop_scale_tween_anim.h"

#include <gtest/gtest.h>

#include "motion_fixture.h"

using namespace dd;

TEST_F(UiMotionTest, LoopScaleTweenAnimStartsOnceAfterTheLastEnablingAndPulses) {
    GameObject* o = Make();
    o->transform().SetLocalScale({3, 3, 3});
    o->AddComponent<LoopScaleTweenAnim>()->_delay = 1;
    o->SetActive(true);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
    Run(0.5f);
    o->SetActive(false);
    o->SetActive(true);
    Run(0.9375f);  // past the first enabling's second, just short of the last one's
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
    EXPECT_FALSE(IsTweening(*o));
    Run(kFrame);  // 1 s after the last enabling
    EXPECT_TRUE(IsTweening(*o, TweenKind::Scale));
    Run(0.25f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.05f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(o->transform().localScale().y, 1.1f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1);
    EXPECT_EQ(o->transform().localScale().z, 1);
    Run(10.25f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.05f);  // still swinging

    o->SetActive(false);  // the pulse ends with the object
    Run(0.25f);
    EXPECT_FALSE(IsTweening(*o));
}
