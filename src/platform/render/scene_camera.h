#pragma once
// The camera component (scene type "Camera"). The main camera is the first enabled camera on an
// object tagged "MainCamera". Its pose comes from its object's transform.
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/camera.h"

namespace dd {

class SceneCamera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::Hex(0x314D79);
    float minAspect = 0;         // see Camera::minAspect
    float maxAspect = 0;         // see Camera::maxAspect
    float eyeDistanceScale = 1;  // see Camera::eyeDistanceScale
    float focusDepth = 10;

    static SceneCamera* main();

    Camera view() const;  // the plain camera at the object's current pose
    // x, y: screen pixels (top-left origin); z: depth in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // WorldToScreenPoint for many points at the camera's current pose and the screen's size.
    ScreenProjection WorldToScreenProjection() const;
};

}  // namespace dd
