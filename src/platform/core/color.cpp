/*
 * Blends colours and compares their brightness without shared state; ContrastRatio builds on
 * RelativeLuminance.
 */
#include "platform/core/color.h"

#include <algorithm>
#include <cmath>

namespace dd {

Color Over(Color top, Color bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    // Two fully transparent colours would otherwise divide by zero below.
    if (a <= 0) return Color::Clear();
    // Dividing by the total alpha keeps the result unpremultiplied: 1 at alpha 0.5 over an opaque
    // 0 gives 0.5.
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

float RelativeLuminance(Color c) {
    auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace dd
