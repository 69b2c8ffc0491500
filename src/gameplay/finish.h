#pragma once
// The goal container: a trigger area that counts the balls dropping into it, shows them as
// "collected/needed" (turning `metColor` once the goal is met, so a full container never reads as
// "nothing collected"), fills the "CompleteLevel" animation and declares the level won once it
// holds at least the goal and no ball has arrived for `waitTimer` seconds.
//
// Only colliders of objects tagged "Ball" count, each ball once however often it enters. The first
// arrival sends the camera to the container. The container watches until `waitTimer` passes after
// an arrival with the goal met and then closes for good with a win; short of the goal it keeps
// watching, and once the level has failed it closes without one. It keeps counting and showing
// arrivals after.
//
// Needs the GameManager (the goal, the win) in the scene.
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace dd {
class Animator;
class ParticleSystem;
class TextMesh;
}  // namespace dd

class Finish : public dd::Component {
public:
    // ---- set in the scene ----
    float waitTimer = 2;             // seconds of quiet after the latest arrival
    dd::Ref<dd::Animator> boxAnim;   // triggers "Ball In" and "Closed"
    dd::Ref<dd::TextMesh> textMesh;  // the number on the container
    dd::Ref<dd::ParticleSystem> confetti;
    dd::Color metColor = dd::Color::Hex(0x7CF29C);  // the counter's colour once the goal is met

    // ---- state ----
    int currentAmount = 0;               // balls received
    float currentPercent = 0;            // smoothed fill fraction, fed to "CompleteLevel"
    float goalPercent = 0;               // currentAmount / goal; 1 when the goal is 0
    float timer = 0;                     // seconds since the latest arrival
    bool isComplete = false;             // the goal was reached while the level had not failed
    bool isActive = true;                // still watching for the end of the arrivals
    std::vector<dd::ObjectRef> counted;  // the balls received, each once
    dd::Ref<dd::Animator> anim;          // this object's own animator, float "CompleteLevel"

    // Shows the count on the container (scheduled 1 s after the start, once the goal is final).
    void SetTargetBalls();
    // "collected/needed", e.g. "2/8".
    static std::string CountText(int collected, int goal);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(dd::Collider2D& other) override;
};
