#include "gameplay/fail_collider.h"

#include "flow/game_manager.h"
#include "flow/ui_manager.h"
#include "gameplay/ball.h"
#include "gameplay/level_goal.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/components2d.h"

namespace {
int BallCount() {
    return int(dd::FindObjectsOfType<Ball>().size());
}
}  // namespace

void FailCollider::Start() {
    if (!GameManager::Instance()) dd::log::Error("FailCollider: no GameManager in the scene");
    UIManager::count = 0;
    UIManager::CurrentState = UIManager::GameState::Play;
    BowlCollectedCount = 0;
    TotalBalls = BallCount();
}

void FailCollider::OnTriggerEnter2D(dd::Collider2D& other) {
    dd::GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Ball")) return;
    count = UIManager::count;
    UIManager::count += 1;
    CheckFailure();
    ball.SetTag("CollidedBall");
    dd::log::Info("FailCollider: balls lost before this one: ", count);

    int goal = CurrentGoal();
    if (count < goal) return;
    int inPlay = BallCount();
    if (UIManager::CurrentState == UIManager::GameState::LC) return;
    if (inPlay - count < goal) Invoke(&FailCollider::LevelFail, 2);
}

void FailCollider::CheckFailure() {
    // Collected plus previously lost minus the total: never above zero while balls remain in play,
    // so every ball lost while the container holds fewer than the goal schedules the routine.
    int collected = BowlCollectedCount;
    int goal = CurrentGoal();
    if (collected < goal && collected + count - TotalBalls < goal)
        Invoke(&FailCollider::LevelFail, 3);
}

void FailCollider::LevelFail() {
    if (i != 0) return;
    // A level has one outcome: a fail run that comes after the win does nothing.
    if (UIManager::CurrentState == UIManager::GameState::LC) return;
    // Nor does one that finds the goal met: the container is about to declare the win.
    if (BowlCollectedCount >= CurrentGoal()) return;
    dd::log::Info("FailCollider: level failed");
    if (UIManager* panels = UIManager::instance.get())
        panels->ShowLevelFail();
    else
        dd::log::Error("FailCollider: no UIManager to show the level-failed panel");
    UIManager::CurrentState = UIManager::GameState::LF;
    i += 1;
}
