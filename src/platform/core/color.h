#pragma once
// RGBA colour, components 0..1, as written in the files (sRGB-encoded, as shown on screen).
#include <glm/vec4.hpp>

namespace dd {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    glm::vec4 vec4() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB.
    static Color Hex(unsigned rgb, float alpha = 1) {
        return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f,
                float(rgb & 255) / 255.0f, alpha};
    }
};

// `top` painted over `bottom` with top's alpha (source-over).
Color Over(Color top, Color bottom);
// Relative luminance (WCAG 2): 0 for black, 1 for white; alpha is ignored.
float RelativeLuminance(Color c);
// Contrast ratio (WCAG 2) of two opaque colours: 1 (none) to 21 (black on white). Text wants at
// least 4.5.
float ContrastRatio(Color a, Color b);

}  // namespace dd
