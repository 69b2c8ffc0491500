/*
 * Counts the balls that enter a trigger and turns the count into a win once arrivals have gone
 * quiet. OnTriggerEnter2D raises the count, restarts the quiet timer and marks the goal as met;
 * Update eases the fill animation and ends the watch when the timer runs out. The two work
 * together only through the members, while the outcome and the count reach other code through the
 * statics of UIManager and FailCollider.
 */
#include "gameplay/finish.h"

#include <algorithm>
#include <string>

#include "flow/game_manager.h"
#include "flow/sound_manager.h"
#include "flow/ui_manager.h"
#include "gameplay/camera_controller.h"
#include "gameplay/fail_collider.h"
#include "gameplay/level_goal.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/components2d.h"
#include "platform/ui/widgets.h"

void Finish::Awake() {
    anim = GetComponent<dd::Animator>();
}

void Finish::Start() {
    if (!GameManager::Instance()) dd::log::Error("Finish: no GameManager in the scene");
    Invoke(&Finish::SetTargetBalls, 1);
}

std::string Finish::CountText(int collected, int goal) {
    return std::to_string(collected) + "/" + std::to_string(goal);
}

void Finish::SetTargetBalls() {
    int goal = CurrentGoal();
    if (textMesh) textMesh->text = CountText(currentAmount, goal);
    dd::log::Info("Finish: goal ", goal);
}

void Finish::Update() {
    int goal = CurrentGoal();
    // Not capped, so 10 balls for a goal of 8 give 1.25; a goal of 0 takes the fixed value to
    // avoid dividing by zero.
    goalPercent = goal == 0 ? 1.0f : float(currentAmount) / float(goal);
    // Closes a tenth of the gap each frame: from 0 towards 0.5 it reads 0.05, then 0.095.
    currentPercent += (goalPercent - currentPercent) * 0.1f;
    if (anim) anim->SetFloat("CompleteLevel", currentPercent);

    // The timer stands still until the first ball, so an empty container never closes, even with a
    // goal of 0.
    if (currentAmount < 1 || !isActive) return;
    timer += dd::Time::deltaTime();
    if (timer <= waitTimer) return;
    // A level has one outcome: once failed, the container never declares a win.
    if (UIManager::CurrentState == UIManager::GameState::LF) {
        isActive = false;
        return;
    }
    // Short of the goal it keeps watching: a ball that arrives later can still win the level.
    if (!isComplete) return;
    if (boxAnim) boxAnim->SetTrigger("Closed");
    if (GameManager* manager = GameManager::Instance()) manager->PlayerWon(currentAmount);
    if (SoundManager::Instance) SoundManager::Instance->Win();
    if (confetti) confetti->Play();
    UIManager::CurrentState = UIManager::GameState::LC;
    // Lets the win block run only once; the trigger goes on counting.
    isActive = false;
}

void Finish::OnTriggerEnter2D(dd::Collider2D& other) {
    dd::GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Ball")) return;
    // A ball bouncing out and back in is still one ball.
    if (std::find(counted.begin(), counted.end(), dd::ObjectRef(&ball)) != counted.end()) return;
    counted.emplace_back(&ball);
    ++currentAmount;
    FailCollider::BowlCollectedCount = currentAmount;
    // Each new ball restarts the wait: with waitTimer at 2, balls at 0 s and 1.5 s put the win
    // just after 3.5 s.
    timer = 0;
    int goal = CurrentGoal();
    if (textMesh) textMesh->text = CountText(currentAmount, goal);
    if (currentAmount >= goal && UIManager::CurrentState != UIManager::GameState::LF) {
        isComplete = true;
        if (textMesh) textMesh->color = metColor;
    }
    if (auto* camera = dd::FindObjectOfType<CameraController>())
        camera->Finish(transform().position());
    if (boxAnim) boxAnim->SetTrigger("Ball In");
    if (SoundManager::Instance) SoundManager::Instance->Ball();
}
