// The camera helpers are the one place screen and world meet: the digging tool relies on depth 10
// landing on the sand, and the GL backend relies on the matrices agreeing with the helpers.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace dd {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const glm::vec2 kScreens[] = {{540, 960}, {1080, 2400}, {800, 600}};
const glm::vec2 kPoints[] = {{0, 0}, {0.5f, 0.5f}, {0.1f, 0.9f}, {1, 1}, {0.73f, 0.2f}};

TEST(Camera, DepthTenFromTheDefaultCameraLandsOnTheSandPlane) {
    const Camera camera;
    for (glm::vec2 screen : kScreens) {
        for (glm::vec2 at : kPoints) {
            EXPECT_NEAR(ScreenToWorld(camera, screen, at * screen, 10.0f).z, 0.0f, 1e-5f);
        }
    }
}

TEST(Camera, ScreenAxesMatchTheWorldWithYUpAndXRight) {
    Camera camera;
    camera.position = {2.0f, -30.0f, -10.0f};  // a camera that followed the balls down
    const glm::vec2 screen(540, 960);
    ExpectNear(ScreenToWorld(camera, screen, screen * 0.5f, 10.0f), {2.0f, -30.0f, 0.0f}, 1e-4f);
    // Top edge of a 60 degree view at depth 10: 10 * tan(30 degrees).
    const float half = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(ScreenToWorld(camera, screen, {270, 0}, 10.0f), {2.0f, -30.0f + half, 0.0f}, 1e-4f);
    const glm::vec3 topLeft = ScreenToWorld(camera, screen, {0, 0}, 10.0f);
    EXPECT_NEAR(topLeft.x, 2.0f - half * 540.0f / 960.0f, 1e-4f);  // left of screen is -x
}

TEST(Camera, WorldToScreenInvertsScreenToWorld) {
    Camera camera;
    camera.position = {1.0f, 4.0f, -7.0f};
    camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::normalize(glm::vec3(1, 2, 0)));
    camera.fovYDegrees = 45.0f;
    for (glm::vec2 screen : kScreens) {
        for (glm::vec2 at : kPoints) {
            for (float depth : {0.5f, 10.0f, 250.0f}) {
                const glm::vec3 world = ScreenToWorld(camera, screen, at * screen, depth);
                ExpectNear(WorldToScreen(camera, screen, world), glm::vec3(at * screen, depth),
                           1e-3f * std::max(1.0f, depth));
            }
        }
    }
}

// The GL path projects with ProjectionMatrix * ViewMatrix; it must put points where
// WorldToScreen says, and a triangle wound clockwise as seen must come out clockwise on screen
// (the backend culls with front face = clockwise).
TEST(Camera, MatricesAgreeWithTheHelpersAndKeepClockwiseFronts) {
    Camera camera;
    camera.position = {0.5f, -3.0f, -10.0f};
    const glm::vec2 screen(540, 960);
    const glm::mat4 clip = ProjectionMatrix(camera, screen.x / screen.y) * ViewMatrix(camera);
    auto project = [&](glm::vec3 world) {
        const glm::vec4 c = clip * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        return glm::vec2((ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y);
    };
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(2, 1, 0.5f), glm::vec3(-3, -6, 4)}) {
        const glm::vec2 expected(WorldToScreen(camera, screen, world));
        const glm::vec2 actual = project(world);
        EXPECT_NEAR(actual.x, expected.x, 1e-2f);
        EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    }
    // Up then right: clockwise for a viewer with y up, x right.
    const glm::vec2 a = project({0, 0, 0}), b = project({0, 1, 0}), c = project({1, 0, 0});
    const float crossYDown = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GT(crossYDown, 0.0f) << "clockwise on a y-down screen has a positive cross product";
}

TEST(Camera, ZeroSizedScreenGivesFiniteResults) {
    const glm::vec3 world = ScreenToWorld(Camera{}, {0, 0}, {0, 0}, 10.0f);
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z));
}

}  // namespace
}  // namespace dd
