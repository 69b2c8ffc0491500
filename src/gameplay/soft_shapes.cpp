/*
 * Appends flat, vertex-coloured shapes to a mesh, with soft edges made by fading vertex alpha to
 * zero. Each shape adds vertices through Add or Circle and joins them through Tri, which sorts out
 * the winding, so corners may come in either order. Several shapes can share one mesh; Finish must
 * come after the last of them. Dice supplies repeatable numbers for placing shapes.
 */
#include "gameplay/soft_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace soft_shapes {
namespace {

constexpr float kTau = 6.2831853f;

std::uint32_t Add(dd::Mesh& mesh, glm::vec2 p, float z, dd::Color c) {
    mesh.positions.emplace_back(p, z);
    mesh.colours.push_back(c.vec4());
    return std::uint32_t(mesh.positions.size() - 1);
}

// Appends a triangle clockwise as seen from the camera (looking along +z, y up).
void Tri(dd::Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec2 pa(mesh.positions[a]), pb(mesh.positions[b]), pc(mesh.positions[c]);
    const float cross = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    // For (0,0), (1,0), (0,1) cross is 1, so the last two corners swap.
    if (cross > 0) std::swap(b, c);  // counter-clockwise in x right, y up: turn it round
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Two rings of `segments` vertices, joined into a strip.
void Strip(dd::Mesh& mesh, std::uint32_t inner, std::uint32_t outer, int segments) {
    for (int i = 0; i < segments; ++i) {
        // The remainder joins the last segment back to the first vertex. Both rings must hold
        // exactly `segments` consecutive vertices.
        const auto j = std::uint32_t((i + 1) % segments);
        const auto k = std::uint32_t(i);
        Tri(mesh, inner + k, outer + k, outer + j);
        Tri(mesh, inner + k, outer + j, inner + j);
    }
}

std::uint32_t Circle(dd::Mesh& mesh, glm::vec2 centre, glm::vec2 radius, float z, dd::Color c,
                     int segments) {
    const auto first = std::uint32_t(mesh.positions.size());
    for (int i = 0; i < segments; ++i) {
        const float a = kTau * float(i) / float(segments);
        Add(mesh, centre + glm::vec2(std::cos(a), std::sin(a)) * radius, z, c);
    }
    return first;
}

}  // namespace

// A solid fan out to 1 - soft of the radius, then a strip fading to the rim: softness 0.3 is solid
// to 70%. At 1 the fan shrinks to a point and the fade starts at the centre.
void Ellipse(dd::Mesh& mesh, glm::vec2 centre, glm::vec2 radius, float z, dd::Color colour,
             float soft, int segments) {
    segments = std::max(segments, 6);
    soft = std::clamp(soft, 0.0f, 1.0f);
    const std::uint32_t middle = Add(mesh, centre, z, colour);
    const std::uint32_t inner = Circle(mesh, centre, radius * (1 - soft), z, colour, segments);
    for (int i = 0; i < segments; ++i)
        Tri(mesh, middle, inner + std::uint32_t(i), inner + std::uint32_t((i + 1) % segments));
    if (soft <= 0) return;
    const std::uint32_t outer = Circle(mesh, centre, radius, z, Faded(colour, 0), segments);
    Strip(mesh, inner, outer, segments);
}

void Ring(dd::Mesh& mesh, glm::vec2 centre, glm::vec2 radius, float width, float z,
          dd::Color colour, int segments) {
    segments = std::max(segments, 6);
    const glm::vec2 half(width / 2);
    const std::uint32_t in =
        Circle(mesh, centre, glm::max(radius - half, glm::vec2(0)), z, Faded(colour, 0), segments);
    const std::uint32_t mid = Circle(mesh, centre, radius, z, colour, segments);
    const std::uint32_t out = Circle(mesh, centre, radius + half, z, Faded(colour, 0), segments);
    Strip(mesh, in, mid, segments);
    Strip(mesh, mid, out, segments);
}

void Corners(dd::Mesh& mesh, glm::vec2 min, glm::vec2 max, float z, dd::Color topLeft,
             dd::Color topRight, dd::Color bottomRight, dd::Color bottomLeft) {
    const std::uint32_t a = Add(mesh, {min.x, max.y}, z, topLeft);
    const std::uint32_t b = Add(mesh, {max.x, max.y}, z, topRight);
    const std::uint32_t c = Add(mesh, {max.x, min.y}, z, bottomRight);
    const std::uint32_t d = Add(mesh, {min.x, min.y}, z, bottomLeft);
    // The square is split from top left to bottom right, so four differing colours blend along
    // that diagonal.
    Tri(mesh, a, b, c);
    Tri(mesh, a, c, d);
}

void Band(dd::Mesh& mesh, glm::vec2 min, glm::vec2 max, float z, dd::Color top, dd::Color bottom) {
    Corners(mesh, min, max, z, top, top, bottom, bottom);
}

void SideBand(dd::Mesh& mesh, glm::vec2 min, glm::vec2 max, float z, dd::Color left,
              dd::Color right) {
    Corners(mesh, min, max, z, left, right, right, left);
}

void Triangle(dd::Mesh& mesh, glm::vec2 a, glm::vec2 b, glm::vec2 c, float z, dd::Color colour) {
    Tri(mesh, Add(mesh, a, z, colour), Add(mesh, b, z, colour), Add(mesh, c, z, colour));
}

void Finish(dd::Mesh& mesh) {
    // Sizes the normals to the positions, so a shape added later would have none. They point along
    // -z, towards the camera.
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f, 0.0f, -1.0f));
    mesh.MarkChanged();
}

float Dice::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dropping 8 bits of a 32-bit state leaves 24, which a float holds exactly, so the result
    // stays below 1.
    return float(state >> 8) / float(1u << 24);
}

dd::Color Faded(dd::Color c, float a) {
    // Scales the alpha already there, so repeated fades multiply, and leaves the hue alone.
    c.a *= a;
    return c;
}

dd::Color Mix(dd::Color a, dd::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace soft_shapes
