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

// Where the air lies above the sand (a hole's floor) the edge is lit; where it lies below (the
// ceiling) it keeps the shade; the sides blend between the two.
TEST(RimMesh, FloorsCatchTheLightAndCeilingsStayInShade) {
    const float r = 1.2f;
    const Mesh rim = Rim(Dug(24, 24, [&](glm::vec2 p) { return glm::length(p) < r; }), {});
    const RimStyle style;
    int floors = 0, ceilings = 0;
    for (std::uint32_t v : Used(rim)) {
        const glm::vec4 c = rim.colours[v];
        if (c.a < 0.5f) continue;  // faded, inside the sand
        const float y = rim.positions[v].y;
        if (y < -0.9f * r) {
            ++floors;
            // The outline's chords there lean up to about 40 degrees: nearly all light.
            EXPECT_LT(glm::length(c - style.lit), 0.3f * glm::length(style.shade - style.lit)) << v;
        } else if (y > 0.9f * r) {
            ++ceilings;
            EXPECT_NEAR(glm::length(c - style.shade), 0, 1e-4f) << v;
        }
    }
    EXPECT_GT(floors, 2);
    EXPECT_GT(ceilings, 2);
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

// Two regions stacked as in a level (4.25 apart, sharing their edge rows) dug by one stroke
// along the rows where they meet: just above those rows the upper region's rim covers the sand
// next to the hole, just below them the lower one's, with no gap between (a wedge of bare sand
// showed there at both ends of the stroke).
TEST(RimMesh, TwoRegionsRimsMeetWithoutAGapWhereTheyJoin) {
    const float step = 4.25f, seam = -step / 2, width = 0.3f;
    struct Region {
        float y = 0;
        DensityMap map{42, 20};
        Mesh rim;
    };
    Region regions[2];
    regions[1].y = -step;
    for (Region& r : regions) {
        FillMap(r.map);
        CutStroke(r.map, PlaceRegion(42, 20, kSpacing, {0, r.y}), {-2, seam, 0}, {2, seam, 0}, 1);
        r.rim = Rim(r.map, {.width = width, .halfHeight = step / 2});
    }
    auto covered = [](const Mesh& m, glm::vec2 p) {
        auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        };
        for (std::size_t t = 0; t + 3 <= m.indices.size(); t += 3) {
            const glm::vec2 a(m.positions[m.indices[t]]), b(m.positions[m.indices[t + 1]]),
                c(m.positions[m.indices[t + 2]]);
            const float u = cross(a, b, p), v = cross(b, c, p), w = cross(c, a, p);
            if ((u >= -1e-6f && v >= -1e-6f && w >= -1e-6f) ||
                (u <= 1e-6f && v <= 1e-6f && w <= 1e-6f))
                return true;
        }
        return false;
    };
    // The hole's edge lies 0.7 from the stroke; points a little into the sand, beside both ends.
    for (float end : {-1.0f, 1.0f})
        for (float into = 0.04f; into < 0.6f * width; into += 0.02f)
            for (float dy : {-0.02f, -0.01f, -0.004f, 0.004f, 0.01f, 0.02f}) {
                const Region& r = regions[dy > 0 ? 0 : 1];
                const glm::vec2 p(end * (2 + 0.7f + into), seam + dy - r.y);
                EXPECT_TRUE(covered(r.rim, p)) << p.x << ", " << seam + dy;
            }
}

}  // namespace
}  // namespace dd
