/*
 * Builds a map with clamped sides and one value at every point.
 */
#include "terrain/density_map.h"

#include <algorithm>

namespace dd {

DensityMap::DensityMap(int width, int height, float value)
    : width(std::clamp(width, 0, kMaxSide)), height(std::clamp(height, 0, kMaxSide)) {
    // `this->` picks the clamped members; the plain names are the raw arguments.
    values.assign(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height),
                  value);
}

}  // namespace dd
