#pragma once
// Critically damped smoothing toward a target, for cameras and anything that should glide.
//
//   glm::vec3 velocity{0};                  // kept by the caller from frame to frame
//   pos = dd::SmoothDamp(pos, target, velocity, 0.5f, dt);
//
// smoothTime (seconds) is roughly the time to reach the target; it is clamped to at least
// 0.0001 s. `velocity` is read and updated in place, so motion stays continuous across frames and
// across changes of target. There is no speed limit. The result never overshoots the target.
// A deltaTime of 0 or less returns `current` and leaves `velocity` unchanged.
#include <glm/vec3.hpp>

namespace dd {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace dd
