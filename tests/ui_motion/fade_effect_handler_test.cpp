// FadeEffectHandler: the image alpha fade.
#include "ui_motion/fade_effect_handler.h"

#include <gtest/gtest.h>

#include "motion_fixture.h"
#include "platform/ui/widgets.h"

using namespace dd;

TEST_F(UiMotionTest, FadeEffectHandlerFadesLinearlyFromItsModesStart) {
    struct Case {
        FadeEffectHandler::eFADE_MODE mode;
        float amount, delay;
        float start, half;  // alpha at once, and halfway through the 1 s fade
    };
    const Case cases[] = {
        {FadeEffectHandler::eFADE_MODE::fadeOut, 0.3f, 0, 1, 0.65f},
        {FadeEffectHandler::eFADE_MODE::FadeIn, 0.8f, 0.5f, 0, 0.4f},
    };
    for (const Case& c : cases) {
        GameObject* o = Make();
        auto* image = o->AddComponent<UIImage>();
        image->color = {0.2f, 0.4f, 0.6f, 0.5f};
        auto* f = o->AddComponent<FadeEffectHandler>();
        f->_fademode = c.mode;
        f->fadeAmount = c.amount;
        f->fadeTime = 1;
        f->fadeDelay = c.delay;
        o->SetActive(true);
        EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, c.start}));
        Run(c.delay);
        EXPECT_FLOAT_EQ(image->color.a, c.start);
        Run(0.5f);
        EXPECT_FLOAT_EQ(image->color.a, c.half);
        Run(0.5f);
        EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, c.amount}));
    }
}

TEST_F(UiMotionTest, FadeEffectHandlerReplaysWithoutStackingAndDiesWithItself) {
    GameObject* o = Make();
    auto* image = o->AddComponent<UIImage>();
    auto* f = o->AddComponent<FadeEffectHandler>();
    f->fadeAmount = 1;
    f->fadeTime = 1;
    o->SetActive(true);
    Run(0.5f);
    o->SetActive(false);
    o->SetActive(true);  // starts over from 0
    EXPECT_EQ(image->color.a, 0);
    EXPECT_EQ(running(), 1);
    Run(0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
    engine.Destroy(f);  // at the end of this frame; its object and image stay
    Run(kFrame);
    EXPECT_FLOAT_EQ(image->color.a, 0.3125f);
    Run(1);  // the fade must not call into the destroyed handler
    EXPECT_FLOAT_EQ(image->color.a, 0.3125f);
    EXPECT_EQ(running(), 0);
}
