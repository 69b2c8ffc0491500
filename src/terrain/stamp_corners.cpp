/*
 * Computes the corners of a stamp's rectangle from its position, axes and size; the angle overload
 * derives the axes and hands over to the other.
 */
#include "terrain/stamp_corners.h"

#include <cmath>

namespace dd {

StampCorners ComputeStampCorners(glm::vec3 position, glm::vec3 right, glm::vec3 up,
                                 glm::vec2 size) {
    const float w = size.x / 2.0f;
    const float h = size.y / 2.0f;
    StampCorners corners;
    // For size (2, 1), unturned at the origin, w = 1 and h = 0.5, giving (-0.7, 0.35, 0).
    corners.leftTop = position + 0.7f * (up * h - right * w);
    corners.rightTop = position + 0.7f * (right * w + up * h);
    corners.rightBottom = position + 0.7f * (right * w - up * h);
    corners.leftBottom = position + 0.7f * (-up * h - right * w);
    return corners;
}

StampCorners ComputeStampCorners(glm::vec3 position, float angleZ, glm::vec2 size) {
    const float c = std::cos(angleZ);
    const float s = std::sin(angleZ);
    return ComputeStampCorners(position, glm::vec3(c, s, 0.0f), glm::vec3(-s, c, 0.0f), size);
}

}  // namespace dd
