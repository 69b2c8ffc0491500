#pragma once
// Moves the level's camera after all updates of a frame, by the first of these rules that applies:
//   1. While the finger is down on the play area (the Cutter digs) the camera holds still, so the
//      sand under the finger stays where the finger is; it catches up smoothly once the finger
//      lifts.
//   2. While play has stalled short of the goal (PlayWatch) it glides back to the lowest stalled
//      ball, up or down, never above the height it started at.
//   3. Once the goal container has called Finish it glides to the container; after a stall it
//      first follows the lowest ball in play down (never up) until that ball is level with the
//      container.
//   4. Otherwise it glides down toward the lowest registered ball (never up).
// Whatever the rule, with `levelHalfWidth` set the view never shows past x = ±levelHalfWidth; a
// level narrower than the view is centred on x = 0. Sits on the camera object. Reached through
// CameraController::Instance(); it must be registered before the first ball is created.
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
    float smooth = 0.5f;       // seconds, smoothing time of every move
    float offset = 0;          // world units the target lies above (+) or below (-) the lowest ball
    float levelHalfWidth = 0;  // the level spans x = ±this; 0: no bound

    // ---- state ----
    dd::ObjectRef lowestBallPublic;  // the lowest ball of the latest successful update
    glm::vec3 finishPos{0};          // where the camera goes once finished
    bool finished = false;           // sent to the goal container
    glm::vec3 velocity{0};           // of the smoothing, carried across frames and moves
    std::vector<dd::ObjectRef> balls;
    float startY = 0;         // the camera's height when the level started
    bool onStalled = false;   // the camera has reached the stalled balls
    bool recovering = false;  // went back to stalled balls since it last reached the container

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

    // `x` moved just enough that the view, centred there, stays within the level's width.
    float ClampX(float x) const;

    void Start() override;
    // Applies the rules above; a frame without a lowest ball leaves rules 3 and 4 out.
    void LateUpdate() override;

private:
    void GlideTo(glm::vec3 target);
};
