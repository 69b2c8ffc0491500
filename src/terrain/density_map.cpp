#include "terrain/density_map.h"

#include <algorithm>

namespace dd {

DensityMap::DensityMap(int width, int height, float value)
    : width(std::max(width, 0)), height(std::max(height, 0)) {
    values.assign(static_cast<std::size_t>(this->width) * static_cast<std::size_t>(this->height),
                  value);
}

}  // namespace dd
