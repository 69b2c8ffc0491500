#pragma once
// Corner math of a rectangular stamp: the rectangle a stamp cuts once when its region starts.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace dd {

// World-space corners of a rectangular cut, in the order the rectangular Cut takes them.
struct StampCorners {
    glm::vec3 leftTop{0.0f};
    glm::vec3 rightTop{0.0f};
    glm::vec3 rightBottom{0.0f};
    glm::vec3 leftBottom{0.0f};
};

// The corners of a stamp at world `position` whose own x and y axes point along the unit world
// directions `right` and `up`, with full `size` (width, height) in its own axes. The rectangle is
// 0.7 * size, centred on the stamp and turned with it: with w = size.x / 2, h = size.y / 2,
// leftTop = position + 0.7 * (up * h - right * w), and so on round the rectangle.
StampCorners ComputeStampCorners(glm::vec3 position, glm::vec3 right, glm::vec3 up, glm::vec2 size);

// The same for a stamp turned by `angleZ` radians about the z axis (counter-clockwise in the
// x-right, y-up view): right = (cos, sin, 0), up = (-sin, cos, 0). The stamp's scale never counts.
StampCorners ComputeStampCorners(glm::vec3 position, float angleZ, glm::vec2 size);

}  // namespace dd
