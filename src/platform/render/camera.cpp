/*
 * Turns a Camera into view and projection matrices and converts between pixels and world points.
 * The matrices are built from the real eye, which may stand behind `position`, while the pixel
 * conversions measure depth from `position`. Both take the field of view and the eye's distance
 * from the same helpers, which is what keeps a drawn point under its converted pixel.
 */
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

// The floor keeps divisions by the scale finite when eyeDistanceScale is zero or negative.
float EyeScale(const Camera& camera) {
    return std::max(camera.eyeDistanceScale, 1e-3f);
}

// How far the eye stands behind `position`.
float EyeBack(const Camera& camera) {
    // A scale of 3 with focusDepth 10 gives 20, so the eye is 30 from the focus plane; a scale of
    // 1 gives 0.
    return (EyeScale(camera) - 1.0f) * camera.focusDepth;
}

// tan of half the vertical field as seen from `position`: fitted to the width between minAspect
// and maxAspect.
float TanHalfFov(const Camera& camera, float aspect) {
    float t = std::tan(glm::radians(camera.fovYDegrees) * 0.5f);
    aspect = std::max(aspect, 1e-6f);
    if (camera.minAspect <= 0.0f) return t;
    // With minAspect 0.5 and maxAspect 0.75, aspects 0.4 and 0.6 give 1.25t and 0.83t, both a half
    // width of 0.5t. At 1.5 the tangent stops at 0.67t and the width grows. A maxAspect below
    // minAspect is raised to it.
    const float widest = std::max(camera.maxAspect, camera.minAspect);
    return t * camera.minAspect / std::min(aspect, widest);
}

// The same lateral size as a plain camera at the focus plane, growing from the real eye.
float HalfHeight(float depth, float back, float tanHalfFov, float eyeScale) {
    // With scale 3 and back 20, depth 10 gives 30t / 3 = 10t, as a plain camera would; depth 20
    // gives 13.3t instead of 20t, which is the flatter perspective.
    return (depth + back) * tanHalfFov / eyeScale;
}

}  // namespace

glm::vec3 EyePosition(const Camera& camera) {
    return camera.position - camera.rotation * glm::vec3(0.0f, 0.0f, EyeBack(camera));
}

float HalfHeightAt(const Camera& camera, float aspect, float depth) {
    return HalfHeight(depth, EyeBack(camera), TanHalfFov(camera, aspect), EyeScale(camera));
}

glm::mat4 ViewMatrix(const Camera& camera) {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), EyePosition(camera)) * glm::mat4_cast(camera.rotation);
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
    const float tanEye = TanHalfFov(camera, aspect) / EyeScale(camera);
    const float back = EyeBack(camera);
    // The clip planes are given from `position` but GL measures from the eye, so both move by
    // `back`: 0.3 becomes 20.3 when the eye stands 20 behind.
    return glm::perspective(2.0f * std::atan(tanEye), std::max(aspect, 1e-6f),
                            camera.nearClip + back, camera.farClip + back);
}

glm::vec3 ScreenToWorld(const Camera& camera, glm::vec2 screenSize, glm::vec2 screenPx,
                        float depth) {
    const glm::vec2 size = SafeSize(screenSize);
    const float ndcX = screenPx.x / size.x * 2.0f - 1.0f;
    // Pixel y runs down and view y runs up, hence the subtraction: row 0 gives 1, the bottom edge
    // -1.
    const float ndcY = 1.0f - screenPx.y / size.y * 2.0f;
    const float aspect = size.x / size.y;
    const float halfHeight = HalfHeightAt(camera, aspect, depth);
    const glm::vec3 local(ndcX * halfHeight * aspect, ndcY * halfHeight, depth);
    return camera.position + camera.rotation * local;
}

glm::vec3 WorldToScreen(const Camera& camera, glm::vec2 screenSize, glm::vec3 world) {
    return ScreenProjection(camera, screenSize)(world);
}

// Members are initialised in the order the class declares them: aspect_ reads size_, and
// tanHalfFov_ reads aspect_, so that declaration order must stay.
ScreenProjection::ScreenProjection(const Camera& camera, glm::vec2 screenSize)
    : position_(camera.position),
      toLocal_(glm::inverse(camera.rotation)),
      size_(SafeSize(screenSize)),
      aspect_(size_.x / size_.y),
      back_(EyeBack(camera)),
      tanHalfFov_(TanHalfFov(camera, aspect_)),
      eyeScale_(EyeScale(camera)) {}

glm::vec3 ScreenProjection::operator()(glm::vec3 world) const {
    const glm::vec3 local = toLocal_ * (world - position_);
    const float depth = local.z;
    float halfHeight = HalfHeight(depth, back_, tanHalfFov_, eyeScale_);
    if (std::abs(halfHeight) < 1e-12f) halfHeight = 1e-12f;
    const float ndcX = local.x / (halfHeight * aspect_);
    const float ndcY = local.y / halfHeight;
    return {(ndcX + 1.0f) * 0.5f * size_.x, (1.0f - ndcY) * 0.5f * size_.y, depth};
}

}  // namespace dd
