// Scenes drawn on the offscreen GL context: the scene renderer and the GL backend together.
#include <gtest/gtest.h>

#include <string>

#include "platform/present/scene_renderer.h"
#include "platform/render/offscreen_gl.h"
#include "platform/render/scene_fixture.h"

namespace dd {
namespace {

using testing_support::kSand;
using testing_support::kSky;

// Turns a 0 to 1 colour into the bytes expected on screen. Adding 0.5 before the cast rounds to
// nearest, so 0.5 gives 127.5 + 0.5 = 128. Channels must stay within 0 to 1 to fit a byte, and
// alpha is fixed at 255.
Rgba8 Pixel(Color c) {
    return {std::uint8_t(c.r * 255 + 0.5f), std::uint8_t(c.g * 255 + 0.5f),
            std::uint8_t(c.b * 255 + 0.5f), 255};
}

// Compares red, green and blue only; alpha plays no part.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

std::string Show(Rgba8 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// The engine is declared before the scene builder because members are built in that order and the
// builder is given the engine. Draw builds a frame from the engine's state at the time of the
// call, so the scene has to be complete first.
class ScenePixels : public testing_support::OffscreenGl {
protected:
    Image Draw() { return DrawAndRead(BuildRenderFrame(engine, kSize)); }
    Engine engine;
    testing_support::SceneBuilder scene{engine};
};

TEST_F(ScenePixels, SandIsDrawnWhereTheSandIsAndTheSkyEverywhereElse) {
    scene.Camera(kSky);
    // 4 x 4 units in the middle of a view about 6.5 units wide at z = 0.
    scene.Shape(Primitive::Quad, kSand, {0, 0, 0}, {4, 4, 1});
    const Image image = Draw();
    EXPECT_TRUE(Near(image.At(54, 96), Pixel(kSand))) << Show(image.At(54, 96));
    // At about 16.6 pixels per unit the quad covers roughly x 21 to 87 and y 63 to 129, so this
    // point is off centre but well inside.
    EXPECT_TRUE(Near(image.At(30, 80), Pixel(kSand))) << Show(image.At(30, 80));
    for (glm::ivec2 p :
         {glm::ivec2(2, 2), glm::ivec2(105, 2), glm::ivec2(54, 20), glm::ivec2(54, 170)})
        EXPECT_TRUE(Near(image.At(p.x, p.y), Pixel(kSky)))
            << p.x << ", " << p.y << ": " << Show(image.At(p.x, p.y));
}

TEST_F(ScenePixels, AButtonLabelInksItsRectAndNothingOutside) {
    if (!testing_support::HaveFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    scene.Camera(kSky);
    GameObject* canvas = scene.Canvas();
    // A button without a picture of its own, so every inked pixel is the label's.
    GameObject* button = scene.Box(canvas, 140, 800, 800, 300);  // pixels (14, 80) to (94, 110)
    button->AddComponent<Button>();
    GameObject* label = scene.Element(button, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->AddComponent<Text>();
    text->text = "PLAY";
    text->fontSize = 200;
    text->bold = true;
    text->color = Color::White();

    const Image image = Draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The wider tolerance leaves out faint edge pixels that hardly differ from the sky.
            if (Near(image.At(x, y), Pixel(kSky), 8)) continue;
            // Half-open bounds, the button's canvas rect at a tenth: 140 / 10 = 14 and (140 + 800)
            // / 10 = 94.
            const bool in = x >= 14 && x < 94 && y >= 80 && y < 110;
            (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 40) << "the label's letters";
    EXPECT_EQ(outside, 0);
}

TEST_F(ScenePixels, ARoundedPanelKeepsItsCornersClear) {
    scene.Camera(kSky);
    auto* panel = scene.Box(scene.Canvas(), 0, 0, 1080, 1920)->AddComponent<UIImage>();
    panel->color = kSand;
    panel->cornerRadius = 300;  // 30 pixels
    const Image image = Draw();
    // The corner arc is centred at (30, 30). This pixel's centre is 28.5 away on both axes, about
    // 40 in all, beyond the radius of 30.
    EXPECT_TRUE(Near(image.At(1, 1), Pixel(kSky))) << Show(image.At(1, 1));
    EXPECT_TRUE(Near(image.At(106, 190), Pixel(kSky))) << Show(image.At(106, 190));
    // Halfway between the two top corners the edge is straight, so sand reaches the border.
    EXPECT_TRUE(Near(image.At(54, 1), Pixel(kSand))) << Show(image.At(54, 1));
    EXPECT_TRUE(Near(image.At(54, 96), Pixel(kSand))) << Show(image.At(54, 96));
}

}  // namespace
}  // namespace dd
