#pragma once
// Keeps the lowest registered ball in view: after all updates of a frame the camera glides down
// toward it (never up) and, once the goal container has called Finish, toward the container.
// Sits on the camera object. Reached through CameraController::Instance(); it must be registered
// before the first ball is created.
//
// The ball list is a list of registrations, in order: a ball may be in it more than once (a ball
// woken by contact registers twice) and Remove takes one registration away.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/singleton.h"

namespace dd {
class Transform;
}

class CameraController : public dd::Singleton<CameraController> {
public:
    // ---- set in the scene ----
    float smooth = 0.5f;  // seconds, smoothing time of every move
    float offset = 0;     // world units the target lies above (+) or below (-) the lowest ball

    // ---- state ----
    dd::ObjectRef lowestBallPublic;  // the lowest ball of the latest successful update
    glm::vec3 finishPos{0};          // where the camera goes once finished
    bool finished = false;           // sent to the goal container
    glm::vec3 velocity{0};           // of the smoothing, carried across frames and moves
    std::vector<dd::ObjectRef> balls;

    // Appends a registration (no duplicate check). The ball's object is held by handle.
    void AddBall(dd::Transform& ball);
    // Removes the first registration of `ball`, if any.
    void RemoveBall(dd::Transform& ball);
    // The first call sends the camera to (x, y, -10) of `position` for good; later calls do
    // nothing.
    void Finish(glm::vec3 position);

    // The lowest registered ball, or nullptr when there is none this frame: with no registration,
    // or when a registered ball is gone (its first registration is then dropped, so the next
    // frame can succeed). The second registration is the starting candidate and wins ties with
    // every other; a lower ball must be strictly lower. A single registration is the lowest.
    dd::Transform* LowestBall();

    // Follows or finishes; a frame without a lowest ball leaves the camera where it is.
    void LateUpdate() override;
};
