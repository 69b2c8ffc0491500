/*
 * Checks how density maps are filled, placed in the world and cut by circles and rectangles.
 * Expected values are worked out by hand or by a plain visit of every grid point, and most are
 * compared exactly. Cuts start from a filled map, solid inside an empty ring, and the result of
 * Cut is checked as well as the map: it tells whether any value changed.
 */
#include "terrain/region_map.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "terrain/stamp_corners.h"

namespace dd {
namespace {

DensityMap FilledMap(int width, int height) {
    DensityMap map(width, height);
    FillMap(map);
    return map;
}

TEST(FillMap, EmptyRingSolidInside) {
    const DensityMap map = FilledMap(5, 4);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 4; ++y) {
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            EXPECT_EQ(map(x, y), inside ? 1.0f : 0.0f) << x << "," << y;
        }
    }
}

// With two columns or rows, both belong to the empty ring, so nothing is left to be solid.
TEST(FillMap, NoInteriorAtTwoPointsOrFewer) {
    for (auto [w, h] : {std::pair{2, 5}, {5, 2}, {1, 1}, {0, 3}, {3, 0}}) {
        const DensityMap map = FilledMap(w, h);
        for (float v : map.values) EXPECT_EQ(v, 0.0f) << w << "x" << h;
    }
}

TEST(PlaceRegion, GridIsCentredOnThePosition) {
    const RegionPlacement region = PlaceRegion(9, 5, 0.25f, {10.0f, -7.9f});
    // The offset is half the distance between the outermost grid points: (9 - 1) * 0.25 / 2 = 1
    // and (5 - 1) * 0.25 / 2 = 0.5. Point (0, 0) therefore lies at x = 10 - 1 = 9, and point (8,
    // 4) at y = -7.9 + 0.5 = -7.4.
    EXPECT_EQ(region.offset, glm::vec2(1.0f, 0.5f));
    EXPECT_FLOAT_EQ(GridPointWorld(region, 4, 2).x, 10.0f);
    EXPECT_FLOAT_EQ(GridPointWorld(region, 4, 2).y, -7.9f);
    EXPECT_FLOAT_EQ(GridPointWorld(region, 0, 0).x, 9.0f);
    EXPECT_FLOAT_EQ(GridPointWorld(region, 8, 4).y, -7.4f);
}

// Region 9 x 9, scale 1, centred on (10, -8): grid point (4, 4) is at world (10, -8).
TEST(CircleCut, ProfileRisesFromCentreToRim) {
    const RegionPlacement region = PlaceRegion(9, 9, 1.0f, {10.0f, -8.0f});
    DensityMap map = FilledMap(9, 9);
    EXPECT_TRUE(Cut(map, region, {10.0f, -8.0f, 5.0f}, 2.0f));  // z plays no part
    EXPECT_EQ(map(4, 4), 0.0f);                                 // the centre
    EXPECT_EQ(map(5, 4), 0.5f);                                 // half the radius
    // One step along each axis is a distance of sqrt(2), divided by the radius of 2.
    EXPECT_FLOAT_EQ(map(5, 5), std::sqrt(2.0f) / 2.0f);
    EXPECT_EQ(map(6, 4), 1.0f);  // exactly the radius: untouched
    EXPECT_EQ(map(4, 2), 1.0f);
    EXPECT_EQ(map(7, 7), 1.0f);

    const DensityMap once = map;
    // A cut only lowers values. The same cut finds its own profile already there, so nothing
    // changes and the result is false.
    EXPECT_FALSE(Cut(map, region, {10.0f, -8.0f, 0.0f}, 2.0f));  // the same cut again
    EXPECT_EQ(map, once);
    EXPECT_FALSE(Cut(map, region, {40.0f, 30.0f, 0.0f}, 2.0f));  // far outside
    // No distance is below a radius of zero or less, so such a cut reaches no point, not even the
    // one at its centre.
    EXPECT_FALSE(Cut(map, region, {10.0f, -8.0f, 0.0f}, 0.0f));
    EXPECT_FALSE(Cut(map, region, {10.0f, -8.0f, 0.0f}, -1.0f));
    EXPECT_EQ(map, once);
}

// Each cut keeps the smaller of the present value and its own profile. A minimum does not depend
// on order, so both sequences must agree exactly, with no tolerance.
TEST(CircleCut, OverlappingCutsGiveTheSmallerProfileInEitherOrder) {
    const RegionPlacement region = PlaceRegion(12, 10, 0.5f, {0.0f, 0.0f});
    const glm::vec3 p(-0.6f, 0.2f, 0.0f), q(0.4f, -0.3f, 0.0f);
    // The declarators are initialised from left to right, so the other three maps are copies of
    // the filled one, taken before any cut.
    DensityMap pq = FilledMap(12, 10), qp = pq, onlyP = pq, onlyQ = pq;
    Cut(pq, region, p, 1.5f);
    Cut(pq, region, q, 1.1f);
    Cut(qp, region, q, 1.1f);
    Cut(qp, region, p, 1.5f);
    Cut(onlyP, region, p, 1.5f);
    Cut(onlyQ, region, q, 1.1f);
    EXPECT_EQ(pq, qp);
    for (std::size_t i = 0; i < pq.values.size(); ++i) {
        EXPECT_EQ(pq.values[i], std::min(onlyP.values[i], onlyQ.values[i])) << i;
    }
}

// The cut only visits the points it can reach; it must still equal the plain visit of all points.
TEST(CircleCut, EqualsVisitingEveryPoint) {
    // The fixed seed makes each run use the same cuts.
    std::mt19937 rng(7);
    // Centres range beyond the region at the smaller scales, so some cuts overlap its border or
    // miss it. Radii start at 0 and can fall between grid points.
    std::uniform_real_distribution<float> coordinate(-6.0f, 6.0f), size(0.0f, 4.0f);
    // 0.37 has no exact float, so grid coordinates are rounded there, which tries the limits of
    // the visited range harder than 0.25 and 1 do.
    for (float scale : {0.25f, 0.37f, 1.0f}) {
        const RegionPlacement region = PlaceRegion(30, 22, scale, {1.5f, -2.25f});
        DensityMap fast = FilledMap(30, 22), plain = fast;
        for (int i = 0; i < 60; ++i) {
            const glm::vec3 position(coordinate(rng), coordinate(rng), 0.0f);
            const float radius = size(rng);
            Cut(fast, region, position, radius);
            // The cut centre measured from grid point (0, 0), so that a grid point is simply its
            // index times the scale.
            const glm::vec2 p(position.x - region.position.x + region.offset.x,
                              position.y - region.position.y + region.offset.y);
            for (int x = 0; x < plain.width; ++x) {
                for (int y = 0; y < plain.height; ++y) {
                    const float dx = scale * float(x) - p.x, dy = scale * float(y) - p.y;
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // A point at exactly the radius stays as it is. The maps are compared exactly,
                    // so this quotient has to round just as the one in Cut does.
                    if (d < radius && d / radius < plain(x, y)) plain(x, y) = d / radius;
                }
            }
            // Stops at the first cut that differs, since later ones would only carry the same
            // difference along.
            ASSERT_EQ(fast, plain) << "scale " << scale << " cut " << i;
        }
    }
}

// Region 9 x 9, scale 0.25, at (0, 0): grid points from -1 to 1 in steps of 0.25.
int CountZeroes(const DensityMap& map) {
    // Only the interior is counted, because the outer ring is zero before any cut.
    int zeroes = 0;
    for (int x = 1; x < map.width - 1; ++x) {
        for (int y = 1; y < map.height - 1; ++y) zeroes += map(x, y) == 0.0f;
    }
    return zeroes;
}

TEST(RectangleCut, StampOfSizeTwoByOneClearsItsShrunkRectangle) {
    const RegionPlacement region = PlaceRegion(9, 9, 0.25f, {0.0f, 0.0f});
    DensityMap map = FilledMap(9, 9);
    const StampCorners c = ComputeStampCorners({0.0f, 0.0f, 0.0f}, 0.0f, {2.0f, 1.0f});
    EXPECT_TRUE(Cut(map, region, c.leftTop, c.rightTop, c.rightBottom, c.leftBottom));
    // The 2 x 1 stamp clears x from -0.5 to 0.5 and y from -0.25 to 0.25, edges included. In steps
    // of 0.25 that is 5 * 3 = 15 points.
    EXPECT_EQ(CountZeroes(map), 15);
    for (int x = 1; x < 8; ++x) {
        for (int y = 1; y < 8; ++y) {
            const glm::vec2 q = GridPointWorld(region, x, y);
            const bool inside = std::fabs(q.x) <= 0.5f && std::fabs(q.y) <= 0.25f;
            EXPECT_EQ(map(x, y), inside ? 0.0f : 1.0f) << q.x << "," << q.y;
        }
    }
}

TEST(RectangleCut, QuarterTurnSwapsTheExtents) {
    const RegionPlacement region = PlaceRegion(9, 9, 0.25f, {0.0f, 0.0f});
    DensityMap map = FilledMap(9, 9);
    // A quarter turn is not exact in float, so the corners may lie slightly off round values; grid
    // points on the edges must still be cleared.
    const StampCorners c =
        ComputeStampCorners({0.0f, 0.0f, 0.0f}, float(std::acos(-1.0) / 2), {2.0f, 1.0f});
    Cut(map, region, c.leftTop, c.rightTop, c.rightBottom, c.leftBottom);
    for (int x = 1; x < 8; ++x) {
        for (int y = 1; y < 8; ++y) {
            const glm::vec2 q = GridPointWorld(region, x, y);
            const bool inside = std::fabs(q.x) <= 0.25f && std::fabs(q.y) <= 0.5f;
            EXPECT_EQ(map(x, y), inside ? 0.0f : 1.0f) << q.x << "," << q.y;
        }
    }
}

TEST(RectangleCut, MissingTheRegionChangesNothing) {
    const RegionPlacement region = PlaceRegion(9, 9, 0.25f, {0.0f, 0.0f});
    DensityMap map = FilledMap(9, 9);
    // The grid ends at 1 on both axes, well short of a 2 x 1 stamp centred on (5, 5) at whatever
    // angle.
    const StampCorners c = ComputeStampCorners({5.0f, 5.0f, 0.0f}, 0.3f, {2.0f, 1.0f});
    EXPECT_FALSE(Cut(map, region, c.leftTop, c.rightTop, c.rightBottom, c.leftBottom));
    EXPECT_EQ(map, FilledMap(9, 9));
}

TEST(RectangleContains, InsideAndOnTheEdgeButNotOutside) {
    // An axis-aligned 4 x 2 rectangle far from the origin and a diamond round the origin.
    const glm::vec2 a(100.0f, -49.0f), b(104.0f, -49.0f), c(104.0f, -51.0f), d(100.0f, -51.0f);
    // The diamond's upper right edge is x + y = 1, so (0.5, 0.5) lies on it and counts as inside,
    // while (0.51, 0.51) sums to 1.02 and is outside.
    const glm::vec2 e(0.0f, 1.0f), f(1.0f, 0.0f), g(0.0f, -1.0f), h(-1.0f, 0.0f);
    struct Case {
        glm::vec2 p;
        bool axisAligned, diamond;
    };
    const Case cases[] = {
        {{102.0f, -50.0f}, true, false},   {{100.0f, -50.0f}, true, false},  // left edge
        {{104.0f, -51.0f}, true, false},   {{104.01f, -50.0f}, false, false},
        {{102.0f, -48.99f}, false, false}, {{0.0f, 0.0f}, false, true},
        {{0.5f, 0.5f}, false, true},       {{0.51f, 0.51f}, false, false},
        {{-1.0f, 0.0f}, false, true},      {{0.0f, -1.01f}, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(RectangleContains(a, b, c, d, k.p), k.axisAligned) << k.p.x << "," << k.p.y;
        EXPECT_EQ(RectangleContains(e, f, g, h, k.p), k.diamond) << k.p.x << "," << k.p.y;
    }
    // 4 * 2 = 8 for the rectangle. The diamond's diagonals are both 2 long, giving 2 * 2 / 2 = 2,
    // and the triangle is half of the rectangle.
    EXPECT_FLOAT_EQ(RectangleArea(a, b, c, d), 8.0f);
    EXPECT_FLOAT_EQ(RectangleArea(e, f, g, h), 2.0f);
    EXPECT_FLOAT_EQ(TriangleArea(a, b, c), 4.0f);
    EXPECT_FLOAT_EQ(TriangleArea(a, c, b), 4.0f);  // unsigned
}

}  // namespace
}  // namespace dd
