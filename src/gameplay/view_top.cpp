/*
 * Sets the camera's height once, in Awake, from the view's half height at its focus depth.
 */
#include "gameplay/view_top.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/scene_camera.h"

void ViewTop::Awake() {
    auto* cam = gameObject().GetComponent<dd::SceneCamera>();
    if (!cam) return;
    const glm::vec2 screen(gameObject().engine().input().screenSize);
    const dd::Camera view = cam->view();
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    glm::vec3 p = transform().position();
    // With topY 6 and a half height of 10 the camera goes to y -4, so its top edge shows 6.
    p.y = topY - dd::HalfHeightAt(view, aspect, view.focusDepth);
    transform().SetPosition(p);
}
