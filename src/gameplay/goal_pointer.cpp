/*
 * Projects the container's top to the screen each frame and uses the result twice: to decide
 * whether the arrow shows, and to place it. Placement converts screen pixels to canvas units, so
 * it follows the container sideways on different screen shapes.
 */
#include "gameplay/goal_pointer.h"

#include <algorithm>
#include <glm/vec2.hpp>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/scene_camera.h"

namespace {
constexpr float kSideMargin = 100;  // canvas units kept clear at the canvas's sides
}

void GoalPointer::LateUpdate() {
    dd::GameObject* target = goal.get();
    dd::GameObject* pointer = arrow.get();
    dd::SceneCamera* camera = dd::SceneCamera::main();
    if (!target || !pointer || !camera) return;
    glm::vec2 screenSize{float(dd::Screen::width()), float(dd::Screen::height())};
    glm::vec3 top = target->transform().position() + glm::vec3(0, goalTop, 0);
    glm::vec3 onScreen = camera->WorldToScreenPoint(top);
    // Screen y grows downward here, so a value above the height is below the view; z must be
    // positive, in front of the camera.
    bool outOfView = onScreen.z > 0 && onScreen.y > screenSize.y;
    if (pointer->activeSelf() != outOfView) pointer->SetActive(outOfView);
    if (!outOfView) return;

    dd::CanvasFit fit = dd::FitCanvas(screenSize);
    // The arrow is anchored at the bottom centre, so half the canvas width is taken off to measure
    // x from the middle.
    float x = fit.ToCanvas(glm::vec2(onScreen)).x - dd::kCanvasWidth / 2;
    float limit = dd::kCanvasWidth / 2 - kSideMargin;
    // If the screen reaches 80 units below the canvas this is -80, and an edgeGap of 110 puts the
    // arrow at y 30.
    float screenBottom = dd::kCanvasHeight - fit.VisibleCanvasMax().y;  // y up, from the canvas
    glm::vec3 p = pointer->transform().localPosition();
    pointer->transform().SetLocalPosition({std::clamp(x, -limit, limit), screenBottom + edgeGap, p.z});
}
