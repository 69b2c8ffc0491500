/*
 * Moves a value one time step along a critically damped spring, in a float and a vector form that
 * follow the same steps.
 */
#include "platform/core/smooth_damp.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace dd {
namespace {
// The spring's decay over one step: a cheap, accurate stand-in for exp(-x).
float Decay(float x) {
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Written as a negation so that a NaN step also returns here.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float exp = Decay(omega * deltaTime);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    // From 0 at rest toward 10, with smoothTime 0.5 and deltaTime 0.25: omega 4, decay 1 / 2.715 =
    // 0.368, temp -10, so output is 10 - 20 * 0.368 = 2.63.
    float output = target + (change + temp) * exp;
    // Past the target: stop there rather than swing back.
    if ((target - current) * (output - target) > 0.0f) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float exp = Decay(omega * deltaTime);
    glm::vec3 change = current - target;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 output = target + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target along the direction of
    // approach; sideways offset alone does not trigger the stop.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

}  // namespace dd
