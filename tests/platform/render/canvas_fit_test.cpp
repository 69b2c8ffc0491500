/*
 * Checks that the 1080 x 1920 canvas is fitted whole into screens of other shapes, centred, with
 * points converting both ways.
 */
#include "platform/render/canvas_fit.h"

#include <gtest/gtest.h>

namespace dd {
namespace {

TEST(CanvasFit, ScalesByTheTighterSideAndCentres) {
    struct Case {
        glm::vec2 screen;
        float scale;
        glm::vec2 offset;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, {0, 0}},             // exact 9:16
        {{1080, 2400}, 1.0f, {0, 240}},         // taller phone: bands above and below
        {{1920, 1080}, 0.5625f, {656.25f, 0}},  // landscape desktop: bands left and right
    };
    // On 1920 x 1080 the height is tighter: 1080 / 1920 = 0.5625. The canvas is then 607.5 wide,
    // and half of the remaining 1312.5 is 656.25.
    for (const Case& c : cases) {
        const CanvasFit fit = FitCanvas(c.screen);
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.screen.x << "x" << c.screen.y;
        EXPECT_FLOAT_EQ(fit.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(fit.offset.y, c.offset.y);
        const glm::vec2 back = fit.ToCanvas(fit.ToScreen({123, 1700}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, 1700, 1e-3f);
    }
    // The 240 pixel bands lie outside the canvas, so the visible range runs from -240 to 1920 +
    // 240.
    const CanvasFit tall = FitCanvas({1080, 2400});
    EXPECT_FLOAT_EQ(tall.VisibleCanvasMin().y, -240);
    EXPECT_FLOAT_EQ(tall.VisibleCanvasMax().y, 2160);
}

}  // namespace
}  // namespace dd
