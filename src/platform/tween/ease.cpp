/*
 * Computes easing curves and finds them by type or name. Each curve is a pure function of progress
 * t in [0, 1]; all but Punch lead from 0 to 1. One table pairs every ease type with its name and
 * function, and the public functions at the end read from it. Ease clamps t before calling the
 * curve, while EaseFunctionOf hands out the bare function.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace dd {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // Penner's overshoot: about 10 %

float Linear(float t) {
    return t;
}

// A sine that speeds up as t grows, faded by a power of the remaining time, so the wobble is gone
// at t = 1. Beyond 1 the power has a negative base and gives NaN.
float Spring(float t) {
    float u = 1 - t;
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) * (1 + 1.2f * u);
}

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return t * (2 - t);
}
float InOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

float InCubic(float t) {
    return t * t * t;
}
// An "out" curve is its "in" curve turned around: at 0.5 this gives 1 - 0.125 = 0.875. The
// quartic, quintic, back and bounce pairs use the same mirroring.
float OutCubic(float t) {
    return 1 - InCubic(1 - t);
}
// The factor makes both halves meet at 0.5: 4 * 0.125 = 0.5. The higher powers need 8 and 16 for
// the same reason.
float InOutCubic(float t) {
    return t < 0.5f ? 4 * t * t * t : 1 - 4 * InCubic(1 - t);
}

float InQuart(float t) {
    return t * t * t * t;
}
float OutQuart(float t) {
    return 1 - InQuart(1 - t);
}
float InOutQuart(float t) {
    return t < 0.5f ? 8 * InQuart(t) : 1 - 8 * InQuart(1 - t);
}

float InQuint(float t) {
    return t * t * t * t * t;
}
float OutQuint(float t) {
    return 1 - InQuint(1 - t);
}
float InOutQuint(float t) {
    return t < 0.5f ? 16 * InQuint(t) : 1 - 16 * InQuint(1 - t);
}

float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2);
}
float InOutSine(float t) {
    return (1 - std::cos(kPi * t)) / 2;
}

// The exact ends matter: 2^-10 is not 0, and a tween must land on its target.
float InExpo(float t) {
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}
float OutExpo(float t) {
    // Without the test the curve would stop at 1 - 2^-10, about 0.999.
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
float InOutExpo(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, 10 - 20 * t)) / 2;
}

// A quarter circle: 0.6 gives 1 - 0.8 = 0.2. Outside [-1, 1] the root is of a negative number and
// the result is NaN.
float InCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float OutCirc(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                    : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
}

// Dips below 0 before rising: at 0.4 it is about -0.099. Callers must accept values outside [0, 1]
// from the back and elastic curves.
float InBack(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}
float OutBack(float t) {
    return 1 - InBack(1 - t);
}
float InOutBack(float t) {
    // Each half is drawn at half height, so the overshoot is enlarged to keep the dip near a
    // tenth.
    constexpr float s = kBack * 1.525f;
    float u = 2 * t;
    if (u < 1) return u * u * ((s + 1) * u - s) / 2;
    u -= 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// Amplitude 1, period 0.3.
float InElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // The 0.75 shift puts the sine at -1 for t = 0, so the curve starts from 0 and then swings
    // around 1.
    return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
}
float InOutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // At t = 0.5 the sine is -1, and both branches below give 0.5, so the halves join.
    float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
    return t < 0.5f ? -std::pow(2.0f, 20 * t - 10) * s / 2
                    : std::pow(2.0f, 10 - 20 * t) * s / 2 + 1;
}

// Four parabolas, with n = d * d so that the first reaches 1 at t = 1/d. The later ones dip to
// 0.75, 0.9375 and 0.984375 and return to 1 at their edges. Each shifts t to its own centre before
// squaring.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

// An offset that dies away, not a progress: it starts and ends at 0 and swings to both sides, with
// about 0.59 at t = 0.075.
float Punch(float t) {
    if (t <= 0 || t >= 1) return 0;
    return std::pow(2.0f, -10 * t) * std::sin(2 * kPi * t / 0.3f);
}

struct Entry {
    EaseType type;
    std::string_view name;
    EaseFunction f;
};

// In enum order; checked below.
constexpr std::array<Entry, kEaseTypeCount> kTable{{
    {EaseType::linear, "linear", Linear},
    {EaseType::spring, "spring", Spring},
    {EaseType::easeInQuad, "easeInQuad", InQuad},
    {EaseType::easeOutQuad, "easeOutQuad", OutQuad},
    {EaseType::easeInOutQuad, "easeInOutQuad", InOutQuad},
    {EaseType::easeInCubic, "easeInCubic", InCubic},
    {EaseType::easeOutCubic, "easeOutCubic", OutCubic},
    {EaseType::easeInOutCubic, "easeInOutCubic", InOutCubic},
    {EaseType::easeInQuart, "easeInQuart", InQuart},
    {EaseType::easeOutQuart, "easeOutQuart", OutQuart},
    {EaseType::easeInOutQuart, "easeInOutQuart", InOutQuart},
    {EaseType::easeInQuint, "easeInQuint", InQuint},
    {EaseType::easeOutQuint, "easeOutQuint", OutQuint},
    {EaseType::easeInOutQuint, "easeInOutQuint", InOutQuint},
    {EaseType::easeInSine, "easeInSine", InSine},
    {EaseType::easeOutSine, "easeOutSine", OutSine},
    {EaseType::easeInOutSine, "easeInOutSine", InOutSine},
    {EaseType::easeInExpo, "easeInExpo", InExpo},
    {EaseType::easeOutExpo, "easeOutExpo", OutExpo},
    {EaseType::easeInOutExpo, "easeInOutExpo", InOutExpo},
    {EaseType::easeInCirc, "easeInCirc", InCirc},
    {EaseType::easeOutCirc, "easeOutCirc", OutCirc},
    {EaseType::easeInOutCirc, "easeInOutCirc", InOutCirc},
    {EaseType::easeInBack, "easeInBack", InBack},
    {EaseType::easeOutBack, "easeOutBack", OutBack},
    {EaseType::easeInOutBack, "easeInOutBack", InOutBack},
    {EaseType::easeInElastic, "easeInElastic", InElastic},
    {EaseType::easeOutElastic, "easeOutElastic", OutElastic},
    {EaseType::easeInOutElastic, "easeInOutElastic", InOutElastic},
    {EaseType::easeInBounce, "easeInBounce", InBounce},
    {EaseType::easeOutBounce, "easeOutBounce", OutBounce},
    {EaseType::easeInOutBounce, "easeInOutBounce", InOutBounce},
    {EaseType::punch, "punch", Punch},
}};

// Lookup is by index, so a misplaced row would silently give the wrong curve. A forgotten row
// fails too: the array's tail is zero-filled, and type 0 does not match its index.
constexpr bool InEnumOrder() {
    for (int i = 0; i < kEaseTypeCount; ++i)
        if (int(kTable[size_t(i)].type) != i) return false;
    return true;
}
static_assert(InEnumOrder(), "kTable must list the ease types in enum order");

// A value outside the enum gets the nearest end of the table: -1 yields linear.
const Entry& EntryOf(EaseType type) {
    int i = std::clamp(int(type), 0, kEaseTypeCount - 1);
    return kTable[size_t(i)];
}

}  // namespace

// Clamping t makes a late frame land on the end value: 1.2 counts as 1.
float Ease(EaseType type, float t) {
    return EntryOf(type).f(std::clamp(t, 0.0f, 1.0f));
}

// The function returned does not clamp, so the caller must keep t within [0, 1].
EaseFunction EaseFunctionOf(EaseType type) {
    return EntryOf(type).f;
}

std::string_view EaseTypeName(EaseType type) {
    return EntryOf(type).name;
}

// The match is exact, including case; an unknown or empty name gives nullopt.
std::optional<EaseType> EaseTypeFromName(std::string_view name) {
    for (const Entry& e : kTable)
        if (e.name == name) return e.type;
    return std::nullopt;
}

}  // namespace dd
