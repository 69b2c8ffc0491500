// Ease curves: the shapes the interface motion is tuned with.
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

using namespace dd;

namespace {
// One sample of a curve: at progress t the eased value must be within 1e-5 of expected.
struct Point {
    EaseType type;
    float t;
    float expected;
};

// Midpoints worked out by hand from the closed forms (see ease.h).
const Point kPoints[] = {
    {EaseType::linear, 0.5f, 0.5f},
    {EaseType::spring, 0.5f, 1.0510158f},  // already past the target at half time
    {EaseType::spring, 0.25f, 0.6633367f},
    {EaseType::easeInQuad, 0.5f, 0.25f},
    {EaseType::easeOutQuad, 0.5f, 0.75f},
    {EaseType::easeInOutQuad, 0.25f, 0.125f},
    {EaseType::easeInOutQuad, 0.75f, 0.875f},
    {EaseType::easeOutCubic, 0.5f, 0.875f},
    {EaseType::easeInExpo, 0.5f, 0.03125f},
    {EaseType::easeOutExpo, 0.5f, 0.96875f},
    {EaseType::easeInBack, 0.5f, -0.0876975f},
    {EaseType::easeOutBack, 0.5f, 1.0876975f},
    {EaseType::easeInOutBack, 0.25f, -0.0996818f},
    {EaseType::easeOutElastic, 0.5f, 1.015625f},
    {EaseType::easeOutBounce, 0.5f, 0.765625f},
    {EaseType::easeInOutSine, 0.5f, 0.5f},
    {EaseType::punch, 0.1f, 0.4330127f},
    {EaseType::punch, 0.5f, -0.0270633f},
};
}  // namespace

// For example, easeInOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and easeOutExpo at 0.5 is 1 -
// 2^-5 = 0.96875.
TEST(Ease, KnownMidpoints) {
    for (const Point& p : kPoints)
        EXPECT_NEAR(Ease(p.type, p.t), p.expected, 1e-5f) << EaseTypeName(p.type) << " at " << p.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExceptPunch) {
    // The cast from the index needs the enumerators to run from 0 without gaps up to
    // kEaseTypeCount - 1.
    for (int i = 0; i < kEaseTypeCount; ++i) {
        auto type = EaseType(i);
        // Punch swings about zero and comes back to rest there, so it ends at 0 where the other
        // curves reach their target of 1.
        float end = type == EaseType::punch ? 0.0f : 1.0f;
        EXPECT_NEAR(Ease(type, 0), 0, 1e-6f) << EaseTypeName(type);
        EXPECT_NEAR(Ease(type, 1), end, 1e-6f) << EaseTypeName(type);
        // Out of range progress is clamped, never extrapolated.
        EXPECT_EQ(Ease(type, -0.5f), Ease(type, 0)) << EaseTypeName(type);
        // Exact equality is right here: a clamped 1.5 is evaluated as 1 and gives the very same
        // float.
        EXPECT_EQ(Ease(type, 1.5f), Ease(type, 1)) << EaseTypeName(type);
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    // An unknown name gives an empty result, which equals no type, so a name missing from the
    // lookup fails here too.
    for (int i = 0; i < kEaseTypeCount; ++i)
        EXPECT_EQ(EaseTypeFromName(EaseTypeName(EaseType(i))), EaseType(i));
    EXPECT_EQ(EaseTypeFromName("easeOutExpo"), EaseType::easeOutExpo);
    EXPECT_EQ(EaseTypeFromName("spring"), EaseType::spring);
    // Names are matched by case: a capital first letter is enough to be refused.
    EXPECT_FALSE(EaseTypeFromName("EaseOutExpo"));
    EXPECT_FALSE(EaseTypeFromName(""));
}
