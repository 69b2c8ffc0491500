#pragma once
// Ease curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the way
// covered. Every curve gives 0 at 0 and 1 at 1 (punch gives 0 at both ends: it kicks out and comes
// back); back, elastic, spring and punch overshoot between them.
//
// The in/out families are Robert Penner's equations, normalised to start 0, change 1, duration 1.
// spring is the damped-sine spring: (sin(t*pi*(0.2 + 2.5*t^3)) * (1-t)^2.2 + t) * (1 + 1.2*(1-t)).
// punch is a sine decaying from the start: 2^(-10t) * sin(2*pi*t / 0.3).
#include <optional>
#include <string_view>

namespace dd {

// Names as they appear in scene files (EaseTypeName / EaseTypeFromName).
enum class EaseType {
    linear,
    spring,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    punch,
};
inline constexpr int kEaseTypeCount = int(EaseType::punch) + 1;

using EaseFunction = float (*)(float t);

// The curve of `type` at t, clamped to [0, 1] first. EaseFunctionOf gives the bare function, which
// expects t in [0, 1].
float Ease(EaseType type, float t);
EaseFunction EaseFunctionOf(EaseType type);

// "easeOutExpo" <-> EaseType::easeOutExpo. Unknown names give nullopt (the caller reports them).
std::string_view EaseTypeName(EaseType type);
std::optional<EaseType> EaseTypeFromName(std::string_view name);

}  // namespace dd
