#pragma once
// Flat shapes drawn into a mesh in code, facing the camera (clockwise as seen, normals (0, 0, -1)),
// coloured per vertex so one mesh with a white material holds many of them: a soft-edged ellipse
// fades to clear over its outer `soft` share, a ring fades both ways, a band blends two colours
// from its top to its bottom. Positions are the mesh's own units; z is the same for a whole shape.
#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/core/color.h"
#include "platform/render/mesh.h"

namespace soft_shapes {

// An ellipse of radii `radius` about `centre`: opaque `colour` out to (1 - soft) of the radii,
// clear at the rim. soft 0..1.
void Ellipse(dd::Mesh& mesh, glm::vec2 centre, glm::vec2 radius, float z, dd::Color colour,
             float soft, int segments = 24);
// A ring of radii `radius` and `width`: `colour` along its middle, clear at both sides.
void Ring(dd::Mesh& mesh, glm::vec2 centre, glm::vec2 radius, float width, float z,
          dd::Color colour, int segments = 32);
// The rectangle from `min` to `max`, `top` along its upper edge blending to `bottom` at its lower.
void Band(dd::Mesh& mesh, glm::vec2 min, glm::vec2 max, float z, dd::Color top, dd::Color bottom);
// The same blending from left to right.
void SideBand(dd::Mesh& mesh, glm::vec2 min, glm::vec2 max, float z, dd::Color left,
              dd::Color right);
// The rectangle from `min` to `max` with a colour at each corner: top-left, top-right,
// bottom-right, bottom-left.
void Corners(dd::Mesh& mesh, glm::vec2 min, glm::vec2 max, float z, dd::Color topLeft,
             dd::Color topRight, dd::Color bottomRight, dd::Color bottomLeft);
// A triangle, corners in any order.
void Triangle(dd::Mesh& mesh, glm::vec2 a, glm::vec2 b, glm::vec2 c, float z, dd::Color colour);
// Normals for every vertex (facing the camera) and MarkChanged(): call once the shapes are in.
void Finish(dd::Mesh& mesh);

// A small generator of its own, so drawing never shifts the game's shared random sequence (ball
// sizes and colours, the theme): the same seed gives the same shapes.
struct Dice {
    std::uint32_t state;
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    float Next();  // 0..1
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// `c` with its alpha multiplied by `a`.
dd::Color Faded(dd::Color c, float a);
// `a` blended toward `b` by t (0..1), alpha too.
dd::Color Mix(dd::Color a, dd::Color b, float t);

}  // namespace soft_shapes
