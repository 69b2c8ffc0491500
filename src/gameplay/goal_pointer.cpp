#include "gameplay/goal_pointer.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "gameplay/ball.h"
#include "gameplay/rotate_object.h"
#include "gameplay/rotating.h"
#include "gameplay/shuttle.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/rect_transform.h"

namespace {
constexpr float kSideMargin = 100;  // canvas units kept clear at the screen's sides
constexpr float kArrowStep = 40;    // canvas units between the places tried sideways
constexpr float kArrowTurn = 60;    // degrees at most from straight down
constexpr float kArrowGlide = 12;   // per second: how fast the arrow closes on its place

// What the arrow must not cover, in canvas units (top-down): every point within `radius` of the
// box from `min` to `max` (a ball and the sand round it: a point and a radius; the way into the
// container: a box).
struct KeepClear {
    glm::vec2 min, max;
    float radius;
};

bool CoversPart(const KeepClear& k, glm::vec2 min, glm::vec2 max) {
    const float dx = std::max({0.0f, k.min.x - max.x, min.x - k.max.x});
    const float dy = std::max({0.0f, k.min.y - max.y, min.y - k.max.y});
    return k.radius > 0 ? dx * dx + dy * dy < k.radius * k.radius : dx <= 0 && dy <= 0;
}
}  // namespace

void GoalPointer::LateUpdate() {
    dd::GameObject* target = goal.get();
    dd::GameObject* pointer = arrow.get();
    dd::SceneCamera* camera = dd::SceneCamera::main();
    if (!target || !pointer || !camera) return;
    glm::vec2 screenSize{float(dd::Screen::width()), float(dd::Screen::height())};
    glm::vec3 top = target->transform().position() + glm::vec3(0, goalTop, 0);
    // A ball and a trap each take two of these, every frame the goal is out of view.
    const dd::ScreenProjection toScreen = camera->WorldToScreenProjection();
    glm::vec3 onScreen = toScreen(top);
    bool outOfView = onScreen.z > 0 && onScreen.y > screenSize.y;
    if (pointer->activeSelf() != outOfView) pointer->SetActive(outOfView);
    if (!outOfView) {
        placed_ = false;
        return;
    }

    // The arrow's parent spans the whole screen, so x counts from the screen's centre and y from
    // its bottom edge, in canvas units.
    const dd::CanvasFit fit = dd::FitCanvas(screenSize);
    const glm::vec2 visibleMin = fit.VisibleCanvasMin(), visibleMax = fit.VisibleCanvasMax();
    const float centreX = (visibleMin.x + visibleMax.x) / 2;
    const float limit = std::max(0.0f, (visibleMax.x - visibleMin.x) / 2 - kSideMargin);
    const float wanted = std::clamp(fit.ToCanvas(glm::vec2(onScreen)).x - centreX, -limit, limit);

    glm::vec2 half{80, 75};
    if (auto* rt = pointer->GetComponent<dd::RectTransform>()) half = rt->sizeDelta / 2.0f;
    const float centreY = visibleMax.y - edgeGap;  // top-down

    std::vector<KeepClear> keepClear;
    auto keepRound = [&](const dd::Component& thing) {
        const glm::vec3 at = thing.transform().position();
        const glm::vec3 c = toScreen(at);
        const glm::vec3 edge = toScreen(at + glm::vec3(clearance, 0, 0));
        if (c.z <= 0) return;
        const glm::vec2 at2d = fit.ToCanvas(glm::vec2(c));
        keepClear.push_back({at2d, at2d, std::abs(edge.x - c.x) / fit.scale});
    };
    // The balls, and the traps the player digs round (their chambers and the sand beside them).
    for (Ball* ball : dd::FindObjectsOfType<Ball>()) keepRound(*ball);
    for (Rotating* spinner : dd::FindObjectsOfType<Rotating>()) keepRound(*spinner);
    for (Rotateobject* spinner : dd::FindObjectsOfType<Rotateobject>()) keepRound(*spinner);
    for (Shuttle* slider : dd::FindObjectsOfType<Shuttle>()) keepRound(*slider);
    // The sand just above the container, which the player digs through to reach it.
    const glm::vec3 exitA = toScreen(top - glm::vec3(exitHalfWidth, 0, 0));
    const glm::vec3 exitB = toScreen(top + glm::vec3(exitHalfWidth, exitHeight, 0));
    if (exitA.z > 0 && exitB.z > 0) {
        const glm::vec2 a = fit.ToCanvas(glm::vec2(exitA)), b = fit.ToCanvas(glm::vec2(exitB));
        keepClear.push_back({glm::min(a, b), glm::max(a, b), 0});
    }
    auto clear = [&](float x) {
        const glm::vec2 min{centreX + x - half.x, centreY - half.y};
        const glm::vec2 max{centreX + x + half.x, centreY + half.y};
        return std::none_of(keepClear.begin(), keepClear.end(),
                            [&](const KeepClear& c) { return CoversPart(c, min, max); });
    };
    // The nearest clear place to the one under the container; that one if nowhere is clear.
    float place = wanted;
    for (float d = 0; d <= 2 * limit; d += kArrowStep) {
        if (wanted - d >= -limit && clear(wanted - d)) {
            place = wanted - d;
            break;
        }
        if (wanted + d <= limit && clear(wanted + d)) {
            place = wanted + d;
            break;
        }
    }

    glm::vec3 p = pointer->transform().localPosition();
    const float x =
        placed_ ? p.x + (place - p.x) * std::min(1.0f, kArrowGlide * dd::Time::unscaledDeltaTime())
                : place;
    placed_ = true;
    pointer->transform().SetLocalPosition({x, edgeGap, p.z});
    // Turned to point at the container, so an arrow that stepped aside still shows the way.
    const glm::vec2 goal2d = fit.ToCanvas(glm::vec2(onScreen));
    const glm::vec2 toGoal{goal2d.x - (centreX + x), goal2d.y - centreY};  // top-down: y grows down
    const float degrees = std::clamp(glm::degrees(std::atan2(toGoal.x, std::max(toGoal.y, 1.0f))),
                                     -kArrowTurn, kArrowTurn);
    pointer->transform().SetLocalEulerAngles({0, 0, degrees});
}
