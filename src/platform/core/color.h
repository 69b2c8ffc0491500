#pragma once
// Linear RGBA colour, components 0..1.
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

}  // namespace dd
