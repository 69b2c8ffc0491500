#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace dd {
namespace {

// A zero-sized screen (a minimised window) must not divide by zero.
glm::vec2 SafeSize(glm::vec2 size) {
    return glm::max(size, glm::vec2(1.0f));
}

float TanHalfFov(const Camera& camera) {
    return std::tan(glm::radians(camera.fovYDegrees) * 0.5f);
}

}  // namespace

glm::mat4 ViewMatrix(const Camera& camera) {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    return glm::perspective(glm::radians(camera.fovYDegrees), std::max(aspect, 1e-6f),
                            camera.nearClip, camera.farClip);
}

glm::vec3 ScreenToWorld(const Camera& camera, glm::vec2 screenSize, glm::vec2 screenPx,
                        float depth) {
    const glm::vec2 size = SafeSize(screenSize);
    const float ndcX = screenPx.x / size.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - screenPx.y / size.y * 2.0f;
    const float halfHeight = depth * TanHalfFov(camera);
    const glm::vec3 local(ndcX * halfHeight * (size.x / size.y), ndcY * halfHeight, depth);
    return camera.position + camera.rotation * local;
}

glm::vec3 WorldToScreen(const Camera& camera, glm::vec2 screenSize, glm::vec3 world) {
    const glm::vec2 size = SafeSize(screenSize);
    const glm::vec3 local = glm::inverse(camera.rotation) * (world - camera.position);
    const float depth = local.z;
    const float halfHeight = (std::abs(depth) > 1e-12f ? depth : 1e-12f) * TanHalfFov(camera);
    const float ndcX = local.x / (halfHeight * (size.x / size.y));
    const float ndcY = local.y / halfHeight;
    return {(ndcX + 1.0f) * 0.5f * size.x, (1.0f - ndcY) * 0.5f * size.y, depth};
}

}  // namespace dd
