#pragma once
// The density map of a terrain region: one 32-bit float per grid point, 1 solid sand, 0 empty.
#include <cassert>
#include <cstddef>
#include <vector>

namespace dd {

// A width x height grid of density values. map(x, y): x (0 .. width - 1) grows to the right, y
// (0 .. height - 1) grows upwards; x is the first index. A point is solid sand at 0.7 and above
// (SurfaceBuilder::isoLevel). Values are stored column by column (index x * height + y), the order
// in which the surface builder walks them. Plain data: copy it, compare it, edit `values` directly.
struct DensityMap {
    int width = 0;
    int height = 0;
    std::vector<float> values;  // width * height values, column by column

    DensityMap() = default;
    // Far beyond any region a file may ask for (docs/scene-format.md); sizes are cut to it, so
    // that no caller can make a map the memory cannot hold.
    static constexpr int kMaxSide = 4096;
    // A map of width x height points, all holding `value`. Negative sizes count as 0, sizes
    // above kMaxSide as kMaxSide.
    DensityMap(int width, int height, float value = 0.0f);

    bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    std::size_t Index(int x, int y) const {
        assert(Contains(x, y) && "DensityMap: grid point out of range");
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height) +
               static_cast<std::size_t>(y);
    }
    float& operator()(int x, int y) { return values[Index(x, y)]; }
    float operator()(int x, int y) const { return values[Index(x, y)]; }

    friend bool operator==(const DensityMap&, const DensityMap&) = default;
};

}  // namespace dd
