/*
 * Follows the lowest ball with a smoothed camera, then glides to a fixed point once finished.
 * AddBall and RemoveBall maintain the registrations, LowestBall picks from them, and LateUpdate
 * turns the pick into one smoothing step per frame. Finish only stores the destination and a flag;
 * the movement itself stays in LateUpdate.
 */
#include "gameplay/camera_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/smooth_damp.h"
#include "platform/core/time.h"

namespace {
constexpr float kCameraZ = -10;
}

void CameraController::AddBall(dd::Transform& ball) {
    balls.emplace_back(&ball.gameObject());
}

void CameraController::RemoveBall(dd::Transform& ball) {
    // Handles are compared by object, and one match is erased, so a ball registered twice is still
    // followed after one call.
    auto it = std::find(balls.begin(), balls.end(), dd::ObjectRef(&ball.gameObject()));
    if (it != balls.end()) balls.erase(it);
}

void CameraController::Finish(glm::vec3 position) {
    if (finished) return;
    finishPos = {position.x, position.y, kCameraZ};
    finished = true;
}

dd::Transform* CameraController::LowestBall() {
    if (balls.empty()) return nullptr;
    auto dead = std::find_if(balls.begin(), balls.end(), [](const dd::ObjectRef& b) { return !b; });
    // One dead handle is dropped per call, so two dead registrations cost two frames without
    // camera movement.
    if (dead != balls.end()) {
        balls.erase(dead);
        return nullptr;
    }
    // The second registration starts as the candidate (it wins ties); a single ball is the lowest.
    dd::Transform* lowest = &balls[balls.size() > 1 ? 1 : 0]->transform();
    for (const dd::ObjectRef& b : balls)
        if (b->transform().position().y < lowest->position().y) lowest = &b->transform();
    return lowest;
}

void CameraController::LateUpdate() {
    dd::Transform* lowest = LowestBall();
    // This also holds back the glide to the container: with no ball found, a finished camera waits
    // too.
    if (!lowest) return;
    lowestBallPublic = &lowest->gameObject();

    dd::Transform& camera = transform();
    float dt = dd::Time::deltaTime();
    if (finished) {
        // Shares `velocity` with the follow move, so the switch keeps the camera's speed. Unlike
        // following, this move has no downward-only test.
        camera.SetPosition(dd::SmoothDamp(camera.position(), finishPos, velocity, smooth, dt));
        return;
    }
    // With the ball at y -4 and offset -1 the target is -5: a camera at -3 glides down, one at -6
    // stays.
    float targetY = lowest->position().y + offset;
    if (camera.position().y > targetY)
        camera.SetPosition(
            dd::SmoothDamp(camera.position(), {0, targetY, kCameraZ}, velocity, smooth, dt));
}
