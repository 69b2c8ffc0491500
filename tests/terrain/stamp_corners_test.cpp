/*
 * Checks the four corners of a rectangular stamp, upright and turned, against values worked out by
 * hand, within 1e-5 per coordinate. Half of each side times 0.7 gives the reach from the position,
 * so a 2 x 1 stamp reaches 0.7 sideways and 0.35 up.
 */
#include "terrain/stamp_corners.h"

#include <cmath>

#include <gtest/gtest.h>

namespace dd {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(StampCorners, UnturnedStampCutsSeventyPercentOfItsSize) {
    const StampCorners c = ComputeStampCorners({3.0f, -2.0f, 1.0f}, 0.0f, {2.0f, 1.0f});
    ExpectNear(c.leftTop, {2.3f, -1.65f, 1.0f});
    ExpectNear(c.rightTop, {3.7f, -1.65f, 1.0f});
    ExpectNear(c.rightBottom, {3.7f, -2.35f, 1.0f});
    ExpectNear(c.leftBottom, {2.3f, -2.35f, 1.0f});
}

TEST(StampCorners, TurningTheStampTurnsTheCornersAboutItsPosition) {
    const glm::vec3 p(3.0f, -2.0f, 0.0f);
    const float quarter = float(std::acos(-1.0) / 2);
    const StampCorners c = ComputeStampCorners(p, quarter, {2.0f, 1.0f});
    // A quarter turn counter-clockwise: the stamp's right points up, its up points left.
    ExpectNear(c.leftTop, p + glm::vec3(-0.35f, -0.7f, 0.0f));
    ExpectNear(c.rightTop, p + glm::vec3(-0.35f, 0.7f, 0.0f));
    ExpectNear(c.rightBottom, p + glm::vec3(0.35f, 0.7f, 0.0f));
    ExpectNear(c.leftBottom, p + glm::vec3(0.35f, -0.7f, 0.0f));

    // Passing the right and up axes instead of the angle must give the very same floats, so this
    // comparison is exact; two opposite corners stand for the four.
    const StampCorners same =
        ComputeStampCorners(p, {std::cos(quarter), std::sin(quarter), 0.0f},
                            {-std::sin(quarter), std::cos(quarter), 0.0f}, {2.0f, 1.0f});
    EXPECT_EQ(same.leftTop, c.leftTop);
    EXPECT_EQ(same.rightBottom, c.rightBottom);
}

}  // namespace
}  // namespace dd
