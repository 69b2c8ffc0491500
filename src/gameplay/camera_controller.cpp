/*
 * Keeps the list of registered balls and picks one camera target a frame from it, the stall watch
 * and the finish position. LateUpdate tests the cases in order and returns from the first that
 * applies, so their order is their priority. Every move goes through GlideTo, which bounds x and
 * carries one shared velocity, so a change of target bends the motion instead of restarting it.
 */
#include "gameplay/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "gameplay/play_watch.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/smooth_damp.h"
#include "platform/core/time.h"
#include "platform/render/scene_camera.h"
#include "terrain/digging.h"

namespace {
constexpr float kCameraZ = -10;
constexpr float kReached = 0.25f;  // world units from a target that count as being there
}  // namespace

void CameraController::AddBall(dd::Transform& ball) {
    balls.emplace_back(&ball.gameObject());
}

void CameraController::RemoveBall(dd::Transform& ball) {
    // Compared by object handle, as the list holds handles and not transforms.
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
    // One lost registration is dropped per call, and that call gives no ball. Three lost ones
    // therefore take three calls to clear; past this check, every handle in the list is live.
    auto dead = std::find_if(balls.begin(), balls.end(), [](const dd::ObjectRef& b) { return !b; });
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

float CameraController::ClampX(float x) const {
    // Written as a negated test so that a NaN width also means no bound.
    if (!(levelHalfWidth > 0)) return x;
    auto* cam = gameObject().GetComponent<dd::SceneCamera>();
    if (!cam) return x;
    const glm::vec2 screen(gameObject().engine().input().screenSize);
    const dd::Camera view = cam->view();
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    const float halfView = dd::HalfHeightAt(view, aspect, view.focusDepth) * aspect;
    const float room = levelHalfWidth - halfView;
    // With a half width of 6 and a half view of 4 the room is 2, so x = 5 becomes 2. Negative room
    // must not reach the clamp, whose bounds would be reversed.
    return room <= 0 ? 0.0f : std::clamp(x, -room, room);
}

void CameraController::Start() {
    startY = transform().position().y;
}

void CameraController::GlideTo(glm::vec3 target) {
    target.x = ClampX(target.x);
    dd::Transform& camera = transform();
    camera.SetPosition(
        dd::SmoothDamp(camera.position(), target, velocity, smooth, dd::Time::deltaTime()));
}

void CameraController::LateUpdate() {
    dd::Transform& camera = transform();
    // Cleared up front, so every early return below leaves it false unless the stalled case sets
    // it.
    onStalled = false;
    if (Cutter* cutter = dd::FindObjectOfType<Cutter>(); cutter && cutter->isMoving) {
        velocity = glm::vec3(0);  // held still: the catch-up starts from rest
        return;
    }
    PlayWatch* watch = PlayWatch::Instance();
    if (watch && watch->stalled) {
        const glm::vec2 ball = watch->LowestInPlay();
        const glm::vec3 target(ball.x, std::min(ball.y + offset, startY), kCameraZ);
        GlideTo(target);
        onStalled = std::abs(camera.position().y - target.y) < kReached;
        recovering = true;
        return;
    }

    dd::Transform* lowest = LowestBall();
    // This also holds back the finish glide: a finished camera waits out a frame that has no
    // lowest ball.
    if (!lowest) return;
    lowestBallPublic = &lowest->gameObject();

    if (finished) {
        if (recovering && watch && !watch->inPlay.empty()) {
            // Down with the balls freed from the stall, then on to the container.
            const float followY = watch->LowestInPlay().y + offset;
            // While the follow height is above the container the frame ends here, even if the
            // camera is already lower and has nothing to do. Once it is level or below, control
            // falls through to the finish glide.
            if (followY > finishPos.y) {
                if (camera.position().y > followY) GlideTo({0, followY, kCameraZ});
                return;
            }
        }
        GlideTo(finishPos);
        // Only the height decides arrival; clearing the flag stops later frames from following
        // balls again unless play stalls anew.
        if (std::abs(camera.position().y - finishPos.y) < kReached) recovering = false;
        return;
    }
    float targetY = lowest->position().y + offset;
    // With the lowest ball at 3 and an offset of -1 the target is 2: a camera at 5 glides down,
    // one at 1 stays.
    if (camera.position().y > targetY) GlideTo({0, targetY, kCameraZ});
}
