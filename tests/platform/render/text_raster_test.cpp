/*
 * Turns strings and styles into images with real font files and judges them by size and alpha
 * rather than against stored pictures. The fixture skips a test when the default regular font is
 * absent, and gives each test its own TextRasterizer, so cached images do not carry over between
 * tests. Tests that need a tiny cache or a bad font path build a second rasterizer from an altered
 * TextRasterizerDef.
 */
#include "platform/ui/text_raster.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"

namespace dd {
namespace {

class TextRaster : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(TextRasterizerDef{}.regularFont)) {
            GTEST_SKIP() << "DejaVu Sans is not installed (Debian package fonts-dejavu-core)";
        }
    }
    // Columns [first, last] holding ink in rows [top, bottom); -1, -1 for none.
    static std::pair<int, int> InkColumns(const Image& image, int top, int bottom) {
        // The scan runs left to right, so first is set once and last moves along with each inked
        // column. The caller must keep bottom within the image height, as the rows are read
        // without a check here.
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x) {
            for (int y = top; y < bottom; ++y) {
                // Half-covered edge pixels are left out, so a faint fringe does not widen the ink.
                // One strong pixel settles a column, hence the break.
                if (image.At(x, y).a > 128) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }
    TextRasterizer text_;
};

TEST_F(TextRaster, RendersInkInTheRequestedColour) {
    TextStyle style;
    style.pixelSize = 40;
    style.colour = {255, 200, 0, 255};
    const auto image = text_.Render("Dig Drop 123", style);
    ASSERT_FALSE(image->IsEmpty());
    ASSERT_TRUE(image->IsWellFormed());
    EXPECT_GT(image->width, image->height * 3);
    EXPECT_GE(image->height, 40);
    int ink = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const Rgba8 p = image->At(x, y);
            // Only fully opaque pixels are compared; the smoothed edges of the glyphs have partial
            // alpha and are passed over.
            if (p.a == 255) {
                ++ink;
                EXPECT_EQ(p, Rgba8(255, 200, 0, 255));
            }
        }
    }
    // Without this floor an image with no opaque pixel would pass, since the loop would have
    // compared nothing.
    EXPECT_GT(ink, 200);
}

TEST_F(TextRaster, WrapsToTheWidthAndAlignsLines) {
    TextStyle style;
    style.pixelSize = 24;
    const auto line = text_.Render("Tap and drag to dig the sand", style);
    style.wrapWidth = 120;
    const auto wrapped = text_.Render("Tap and drag to dig the sand", style);
    EXPECT_LE(wrapped->width, 120);
    EXPECT_GE(wrapped->height, line->height * 3);

    // A short first line over a long second one: its ink sits left, centred or right.
    style.wrapWidth = 0;
    // The height of a single line marks off the rows of the first line in the two-line image
    // below. The line feed in that text breaks the line even with wrapping off.
    const int lineHeight = text_.Render("x", style)->height;
    const std::pair<TextAlign, int> cases[] = {
        {TextAlign::Left, -1}, {TextAlign::Centre, 0}, {TextAlign::Right, 1}};
    for (const auto& [align, side] : cases) {
        style.align = align;
        const auto image = text_.Render("ab\nmuch longer second line", style);
        ASSERT_GE(image->height, 2 * lineHeight);
        const auto [first, last] = InkColumns(*image, 0, lineHeight);
        // Both gaps count empty columns: in an image 100 wide with its last ink in column 96, the
        // right gap is 100 - 1 - 96 = 3.
        const int leftGap = first, rightGap = image->width - 1 - last;
        if (side < 0) {
            EXPECT_LT(leftGap, 4);
        } else if (side > 0) {
            EXPECT_LT(rightGap, 4);
        } else {
            EXPECT_NEAR(leftGap, rightGap, 4);
        }
    }
}

TEST_F(TextRaster, CachesByTextAndStyleAndForgetsTheOldest) {
    TextRasterizerDef def;
    // With room for two, red and regular fill the cache and bold then pushes red out, so the last
    // call has to paint red again. The test still holds the first image, so the new one cannot
    // reuse its address and comparing pointers is enough.
    def.cacheCapacity = 2;
    TextRasterizer text(def);
    TextStyle red, bold;
    red.colour = {255, 0, 0, 255};
    bold.bold = true;
    const auto first = text.Render("12", red);
    EXPECT_EQ(text.Render("12", red), first);
    const auto regular = text.Render("12", TextStyle{});
    EXPECT_NE(regular, first);
    EXPECT_GT(text.Render("12", bold)->width, regular->width);
    EXPECT_EQ(text.CachedCount(), 2u);
    EXPECT_NE(text.Render("12", red), first) << "the oldest entry was dropped";
}

TEST_F(TextRaster, MissingFontLogsOnceAndRendersNothing) {
    std::vector<std::string> lines;
    log::SetSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    TextRasterizerDef def;
    def.regularFont = "/nonexistent/NoSuchFont.ttf";
    TextRasterizer text(def);
    TextStyle style;
    EXPECT_TRUE(text.Render("Coins", style)->IsEmpty());
    // A new size is a new style, so this asks for a picture that is not cached yet, and the
    // missing file must still not be logged again.
    style.pixelSize = 50;
    EXPECT_TRUE(text.Render("Coins", style)->IsEmpty());
    style.bold = true;  // the bold font is still there
    EXPECT_FALSE(text.Render("Coins", style)->IsEmpty());
    EXPECT_TRUE(text.Render("", style)->IsEmpty());
    // The sink writes to the local vector, so it is removed before the vector goes away and ahead
    // of the ASSERT, which could leave the test early.
    log::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace dd
