/*
 * Rebuilds the list of balls in play every frame and draws two separate conclusions from it: the
 * balls are stuck, which only shows a hint, or none are left, which fails the level. Track has to
 * run first, since both conclusions read inPlay. The stuck timer also depends on the camera having
 * reached the balls and on the cutter being idle, while the failure timer needs neither.
 */
#include "gameplay/play_watch.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "flow/ui_manager.h"
#include "gameplay/ball.h"
#include "gameplay/camera_controller.h"
#include "gameplay/fail_collider.h"
#include "gameplay/finish.h"
#include "gameplay/level_goal.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "terrain/digging.h"

namespace {
bool Collected(const dd::ObjectRef& ball, const std::vector<Finish*>& containers) {
    for (const Finish* f : containers)
        if (std::find(f->counted.begin(), f->counted.end(), ball) != f->counted.end()) return true;
    return false;
}
}  // namespace

glm::vec2 PlayWatch::LowestInPlay() const {
    glm::vec2 lowest(0);
    // Makes the first ball win outright; compared with the starting zero, balls at heights 3 and 5
    // would both lose to the origin.
    bool first = true;
    for (const Tracked& t : inPlay) {
        if (!t.ball) continue;
        glm::vec2 p(t.ball->transform().position());
        if (first || p.y < lowest.y) lowest = p;
        first = false;
    }
    return lowest;
}

void PlayWatch::Track() {
    const float dt = dd::Time::deltaTime();
    const std::vector<Finish*> containers = dd::FindObjectsOfType<Finish>();
    std::vector<Tracked> next;
    next.reserve(inPlay.size());
    // After a match at entry 2, entry 3 is tried first for the next ball, which avoids a full
    // search while the order holds. If a ball has dropped out, the search below finds the right
    // entry again.
    size_t hint = 0;  // the balls come in the same order frame after frame
    for (Ball* ball : dd::FindObjectsOfType<Ball>()) {
        dd::GameObject& o = ball->gameObject();
        if (!ball->IsActive() || !o.CompareTag("Ball")) continue;
        const dd::ObjectRef ref(&o);
        if (Collected(ref, containers)) continue;
        const glm::vec2 at(o.transform().position());
        auto old = hint < inPlay.size() && inPlay[hint].ball == ref
                       ? inPlay.begin() + std::ptrdiff_t(hint)
                       : std::find_if(inPlay.begin(), inPlay.end(),
                                      [&](const Tracked& t) { return t.ball == ref; });
        // A new ball, or one that has moved too far, starts over with its present position as the
        // anchor.
        Tracked t{ref, at, 0};
        if (old != inPlay.end()) {
            hint = size_t(old - inPlay.begin()) + 1;
            if (glm::distance(old->anchor, at) <= kStillDistance)
                t = {old->ball, old->anchor, old->stillFor + dt};
        }
        next.push_back(t);
    }
    inPlay = std::move(next);
}

void PlayWatch::Update() {
    Track();
    const float dt = dd::Time::deltaTime();
    bool cut = false;
    if (Cutter* cutter = dd::FindObjectOfType<Cutter>()) cut = cutter->cutSand;
    dug = dug || cut;

    const bool playing = UIManager::CurrentState == UIManager::GameState::Play;
    const bool short_ = FailCollider::BowlCollectedCount < CurrentGoal();
    const bool allStill = std::all_of(inPlay.begin(), inPlay.end(),
                                      [](const Tracked& t) { return t.stillFor >= kStillSeconds; });
    // all_of is true for an empty list, so the emptiness test keeps a level with no balls left
    // from counting as stalled.
    stalled = dug && playing && short_ && !inPlay.empty() && allStill;

    CameraController* camera = CameraController::Instance();
    // While stalled with the camera still on its way, neither branch runs and stuckFor keeps its
    // value; a cut or the end of the stall clears it.
    if (stalled && camera && camera->onStalled && !cut)
        stuckFor += dt;
    else if (!stalled || cut)
        stuckFor = 0;
    SetStuck(stalled && stuckFor >= stuckHintAfter);

    // Nothing awake is left to wake the rest: the level cannot reach its goal any more.
    noneInPlayFor = playing && short_ && inPlay.empty() ? noneInPlayFor + dt : 0;
    // failCalled is never cleared here, so the fail routine is called at most once from this
    // class. A ball coming into play before failDelay has passed sets the timer back to 0.
    if (noneInPlayFor > failDelay && !failCalled) {
        failCalled = true;
        dd::log::Info("PlayWatch: no awake ball left in play, ", FailCollider::BowlCollectedCount,
                      " of ", CurrentGoal(), " collected");
        if (FailCollider* zone = dd::FindObjectOfType<FailCollider>())
            zone->LevelFail();
        else
            dd::log::Error("PlayWatch: no FailCollider to fail the level");
    }
}

void PlayWatch::SetStuck(bool stuck) {
    // Acts only on a change, so the log line and the animator call come once per switch rather
    // than every frame.
    if (stuck == stuckShown_) return;
    stuckShown_ = stuck;
    if (stuck) dd::log::Info("PlayWatch: the balls are stuck");
    if (dd::Animator* anim = stuckAnim.get()) anim->SetBool("Stuck", stuck);
}
