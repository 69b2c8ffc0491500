/*
 * Checks the contrast ratio between two colours and the blending of one colour over another, using
 * colours built from hex codes.
 */
#include "platform/core/color.h"

#include <gtest/gtest.h>

namespace dd {
namespace {

TEST(Color, ContrastRatioFollowsTheWcagFormula) {
    struct Case {
        unsigned a, b;
        float ratio;
    };
    for (Case c : {Case{0x000000, 0xFFFFFF, 21.0f}, Case{0xFFFFFF, 0x000000, 21.0f},
                   Case{0x777777, 0x777777, 1.0f}, Case{0x767676, 0xFFFFFF, 4.54f},
                   Case{0xFFD166, 0xF6D365, 1.01f}}) {
        EXPECT_NEAR(ContrastRatio(Color::Hex(c.a), Color::Hex(c.b)), c.ratio, 0.01f)
            << std::hex << c.a << " on " << c.b;
    }
}

TEST(Color, OverBlendsByTheTopAlpha) {
    const Color half = Over(Color::Hex(0xFFFFFF, 0.5f), Color::Black());
    EXPECT_NEAR(half.r, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(half.a, 1.0f);
    EXPECT_EQ(Over(Color::Clear(), Color::Hex(0x336699)), Color::Hex(0x336699));
    EXPECT_EQ(Over(Color::Hex(0x336699), Color::White()), Color::Hex(0x336699));
}

}  // namespace
}  // namespace dd
