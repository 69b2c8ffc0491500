#pragma once
// Watches a level for play that can no longer go on by itself. One per level scene, reached as
// PlayWatch::Instance().
//
// The balls in play are the awake balls tagged "Ball" (a lost ball is retagged) that no goal
// container has counted. A ball is still once it has stayed within 0.05 units of one spot for 2 s.
// Play has stalled when the player has dug at least once, balls are in play and all of them are
// still, the container holds fewer than the goal and the level has no outcome yet: the camera
// then goes back to the stalled balls (CameraController). Once the camera has been on them for
// `stuckHintAfter` seconds with no cut, the bool "Stuck" of `stuckAnim` turns true (the scene
// shows a hint and pulses the restart button) until the stall ends.
//
// Sleeping balls wake only when an awake ball touches them, so once no ball is in play nothing can
// change any more: with the goal not met the level fails through the failure zone's fail routine,
// `failDelay` seconds later.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/singleton.h"

namespace dd {
class Animator;
}

class PlayWatch : public dd::Singleton<PlayWatch> {
public:
    static constexpr float kStillDistance = 0.05f;  // world units
    static constexpr float kStillSeconds = 2;

    // ---- set in the scene ----
    float stuckHintAfter = 8;         // seconds on the stalled balls without a cut
    float failDelay = 2;              // seconds after the last ball left play
    dd::Ref<dd::Animator> stuckAnim;  // bool "Stuck"

    // ---- state, rebuilt every frame ----
    struct Tracked {
        dd::ObjectRef ball;
        glm::vec2 anchor{0};  // where it stood when it last moved
        float stillFor = 0;   // seconds within kStillDistance of `anchor`
    };
    std::vector<Tracked> inPlay;  // the balls in play, in scene order
    bool dug = false;             // the tool has taken sand away in this level
    bool stalled = false;
    float stuckFor = 0;  // seconds stalled with the camera on the balls and no cut
    float noneInPlayFor = 0;
    bool failCalled = false;

    // The lowest ball in play; only meaningful while inPlay is not empty.
    glm::vec2 LowestInPlay() const;

    void Update() override;

private:
    void Track();
    void SetStuck(bool stuck);
    bool stuckShown_ = false;
};
