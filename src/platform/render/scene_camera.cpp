/*
 * Turns a camera component into the plain Camera that the projection code works with. Conversions
 * take a fresh view() and the current screen size on each call, so they follow the object as it
 * moves.
 */
#include "platform/render/scene_camera.h"

#include "platform/core/engine.h"

namespace dd {

// Null without a current engine or a tagged camera, so callers must check.
SceneCamera* SceneCamera::main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    // The cameras are a kept find; the bot and the pointer ask for this many times a frame.
    for (SceneCamera* cam : e->FindObjectsOfType<SceneCamera>())
        if (cam->gameObject().CompareTag("MainCamera")) return cam;
    return nullptr;
}

Camera SceneCamera::view() const {
    Camera c;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.fovYDegrees = fieldOfView;
    c.nearClip = nearClipPlane;
    c.farClip = farClipPlane;
    c.minAspect = minAspect;
    c.maxAspect = maxAspect;
    c.eyeDistanceScale = eyeDistanceScale;
    c.focusDepth = focusDepth;
    return c;
}

glm::vec3 SceneCamera::ScreenToWorldPoint(glm::vec3 screen) const {
    glm::vec2 size(Screen::width(), Screen::height());
    return ScreenToWorld(view(), size, glm::vec2(screen), screen.z);
}

glm::vec3 SceneCamera::WorldToScreenPoint(glm::vec3 world) const {
    return WorldToScreenProjection()(world);
}

// Take a new projection after the camera moves or the screen is resized.
ScreenProjection SceneCamera::WorldToScreenProjection() const {
    return ScreenProjection(view(), glm::vec2(Screen::width(), Screen::height()));
}

}  // namespace dd
