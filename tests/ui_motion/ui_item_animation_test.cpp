// UIitemanimation: the entrance by scale, movement or alpha, and its interruption.
#include "ui_motion/ui_item_animation.h"

#include <gtest/gtest.h>

#include "motion_fixture.h"
#include "platform/ui/widgets.h"

using namespace dd;

TEST_F(UiMotionTest, UIitemanimationMovesBackFromOffScreenAfterItsDelays) {
    GameObject* o = Make({10, 20, 0});
    auto* a = o->AddComponent<UIitemanimation>();
    a->Currentanimationtype = UIitemanimation::Animationtype::Move;
    a->Currentanimationmovedirection = UIitemanimation::Moveanimationdirection::Up;
    a->Delayvalue = 0.5f;
    o->SetActive(true);  // created here: the rest position is (10, 20, 0)
    EXPECT_EQ(o->transform().position(), glm::vec3(10, 1500, 0));
    Run(0.625f);  // 0.1 s (to the next frame) + Delayvalue
    EXPECT_EQ(o->transform().position(), glm::vec3(10, 1500, 0));
    Run(kFrame);
    EXPECT_LT(o->transform().position().y, 1500);
    Run(0.5f);
    EXPECT_EQ(o->transform().position(), glm::vec3(10, 20, 0));
}

TEST_F(UiMotionTest, UIitemanimationDisabledMidEntranceRestsAtFullScale) {
    for (float disableAt : {kFrame, 0.25f, 0.75f}) {  // before Animnow, in its delay, mid-tween
        SCOPED_TRACE(disableAt);
        GameObject* o = Make();
        auto* a = o->AddComponent<UIitemanimation>();
        o->SetActive(true);
        EXPECT_EQ(o->transform().localScale(), glm::vec3(0));
        Run(disableAt);
        o->SetActive(false);
        EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
        EXPECT_FALSE(a->IsInvoking(&UIitemanimation::Animnow));
        EXPECT_FALSE(IsTweening(*o));
        Run(1.5f);
        EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
    }
}

TEST_F(UiMotionTest, UIitemanimationAlphaBrightensItsImageFromClearToWhite) {
    GameObject* o = Make();
    auto* image = o->AddComponent<UIImage>();
    image->color = Color::Hex(0x336699);
    auto* a = o->AddComponent<UIitemanimation>();
    a->Currentanimationtype = UIitemanimation::Animationtype::Alpha;
    a->Delayvalue = 0;
    o->SetActive(true);
    EXPECT_EQ(image->color, Color::Clear());
    Run(0.375f);  // Animnow at 0.125 s, then a quarter of the half second
    float v = Ease(EaseType::easeOutExpo, 0.5f);
    EXPECT_EQ(image->color, (Color{v, v, v, v}));
    Run(0.25f);
    EXPECT_EQ(image->color, Color::White());

    // Without an image the alpha steps do nothing, and nothing breaks.
    GameObject* bare = Make();
    bare->AddComponent<UIitemanimation>()->Currentanimationtype =
        UIitemanimation::Animationtype::Alpha;
    bare->SetActive(true);
    Run(1.5f);
    EXPECT_FALSE(IsTweening(*bare));
}
