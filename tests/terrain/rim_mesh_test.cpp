// The shaded rim along dug edges: on the sand side of every dug edge, nowhere along the undug
// border where regions meet, and each shared row drawn by one region only.
#include "terrain/rim_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "terrain/region_map.h"
#include "terrain/surface_builder.h"

namespace dd {
namespace {

constexpr float kSpacing = 0.25f;

// A region's map (solid inside an empty ring) with every point for which `dug` holds emptied.
template <class F>
DensityMap Dug(int width, int height, F dug) {
    DensityMap map(width, height);
    FillMap(map);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const glm::vec2 p((float(x) - float(width - 1) / 2) * kSpacing,
                              (float(y) - float(height - 1) / 2) * kSpacing);
            if (dug(p)) map(x, y) = 0;
        }
    return map;
}

Mesh Rim(const DensityMap& map, const RimStyle& style) {
    SurfaceBuilder builder;
    builder.GenerateMesh(map, kSpacing);
    Mesh rim;
    BuildRimMesh(builder.mesh(), map, kSpacing, style, rim);
    EXPECT_EQ(rim.Validate(), "");
    return rim;
}

std::set<std::uint32_t> Used(const Mesh& m) {
    return {m.indices.begin(), m.indices.end()};
}

TEST(RimMesh, LiesOnTheSandSideOfAHoleAndFadesInward) {
    const float r = 1.2f;
    const DensityMap map = Dug(24, 24, [&](glm::vec2 p) { return glm::length(p) < r; });
    const RimStyle style{.width = 0.3f};
    const Mesh rim = Rim(map, style);
    ASSERT_FALSE(rim.indices.empty());
    for (std::uint32_t v : Used(rim)) {
        const float d = glm::length(glm::vec2(rim.positions[v]));
        if (rim.colours[v].a > 0.5f) {  // on the edge
            EXPECT_NEAR(d, r, kSpacing) << v;
        } else {  // faded, inside the sand
            EXPECT_GT(d, r + style.width * 0.6f) << v;
            EXPECT_LT(d, r + style.width * 2.2f + kSpacing) << v;
        }
        EXPECT_FLOAT_EQ(rim.positions[v].z, style.depth);
    }
}

TEST(RimMesh, NoneAlongTheUndugBorderAndSharedRowsLeftToOneRegion) {
    // Undug: the only outline is the border, where the region meets its neighbours.
    EXPECT_TRUE(Rim(Dug(24, 20, [](glm::vec2) { return false; }), {}).indices.empty());

    // A slot down the whole region: rims along both of its sides, but within halfHeight only.
    const DensityMap slot = Dug(24, 20, [](glm::vec2 p) { return std::abs(p.x) < 0.6f; });
    const float halfHeight = 1.8f;
    const Mesh rim = Rim(slot, {.halfHeight = halfHeight});
    ASSERT_FALSE(rim.indices.empty());
    float lowest = 0, highest = 0;
    for (std::uint32_t v : Used(rim)) {
        lowest = std::min(lowest, rim.positions[v].y);
        highest = std::max(highest, rim.positions[v].y);
    }
    EXPECT_LE(highest, halfHeight + kSpacing);
    EXPECT_GE(lowest, -halfHeight - kSpacing);
    EXPECT_GT(highest, halfHeight - kSpacing);
}

}  // namespace
}  // namespace dd
