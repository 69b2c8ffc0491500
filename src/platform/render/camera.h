#pragma once
// The perspective camera and its screen conversions, as plain math (no GL needed).
//
// World axes: x right, y up, z away from the default camera. The default camera stands at
// (0, 0, -10) and looks along +z, so the sand plane z = 0 lies 10 units in front of it.
// Screen positions are pixels with the origin at the top-left corner and y down, as SDL reports
// the mouse; the screen size passed in must be in the same units as the positions.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace dd {

struct Camera {
    glm::vec3 position{0.0f, 0.0f, -10.0f};
    // Turns the camera's local axes (right +x, up +y, forward +z) into world axes.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovYDegrees = 60.0f;  // full vertical field of view
    float nearClip = 0.3f;      // world units in front of the camera, > 0
    float farClip = 1000.0f;    // world units in front of the camera, > nearClip
    // The narrowest view, as width / height. A screen narrower than this keeps this view's width
    // at the focus plane and shows more height instead (the vertical field widens), so a longer
    // phone never cuts off the sides. 0: the vertical field is fovY whatever the screen's shape.
    float minAspect = 0.0f;
    // Screens between minAspect and this keep the same width too (the vertical field narrows), so
    // the level fills the width of a tablet as of a phone; wider screens (landscape windows) keep
    // the height they have at maxAspect and show more width. 0 or below minAspect: only minAspect
    // applies.
    float maxAspect = 0.0f;
    // The eye stands this many times as far from the focus plane, with the field narrowed to
    // match: the focus plane (focusDepth in front of `position`) looks exactly as with a plain
    // camera at `position`, but the perspective is flatter, so round things near the screen's
    // edges stay round. Depths passed to and returned by the conversions below stay measured
    // from `position`. 1: a plain perspective camera.
    float eyeDistanceScale = 1.0f;
    float focusDepth = 10.0f;  // world units in front of `position`
};

// Where the eye really is (see eyeDistanceScale).
glm::vec3 EyePosition(const Camera& camera);
// Half the height of the view at `depth` in front of `position`, for a screen of width / height =
// aspect.
float HalfHeightAt(const Camera& camera, float aspect, float depth);

// World to GL eye space (x right, y up, looking down -z). This flips z, since the world's forward
// is +z: keep it paired with ProjectionMatrix() rather than building one of the two elsewhere.
glm::mat4 ViewMatrix(const Camera& camera);
// The GL clip-space projection for a viewport of width / height = aspect.
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);

// The world point under screen position `screenPx`, `depth` world units in front of the camera
// (measured along its forward axis). With the default camera, depth 10 lands on z = 0.
glm::vec3 ScreenToWorld(const Camera& camera, glm::vec2 screenSize, glm::vec2 screenPx,
                        float depth);
// The inverse: x, y are screen pixels, z is the depth in front of the camera (negative behind it,
// where x, y mean nothing).
glm::vec3 WorldToScreen(const Camera& camera, glm::vec2 screenSize, glm::vec3 world);

// WorldToScreen for many points of one camera and screen, with what depends only on those
// worked out once (a tangent and an inverse turn); the same results to the bit.
class ScreenProjection {
public:
    ScreenProjection(const Camera& camera, glm::vec2 screenSize);
    glm::vec3 operator()(glm::vec3 world) const;

private:
    glm::vec3 position_;
    glm::quat toLocal_;
    glm::vec2 size_;
    float aspect_, back_, tanHalfFov_, eyeScale_;
};

}  // namespace dd
