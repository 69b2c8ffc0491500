/*
 * Keeps the tweens in one list and works out each one's pose or number from the time since it
 * started. Start appends an entry, Step advances the entries and writes their values, and stopping
 * only sets a dead flag. Entries are erased in Compact alone, which never runs during a step, so
 * callbacks can start and stop tweens while the list is being walked.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>
#include <cmath>

namespace dd {
namespace {

// Where one run of a tween stands: the curve input and whether the tween is over.
struct Progress {
    float t;
    bool done;
};

// Works from the total elapsed time rather than adding up frames, so a long frame can skip whole
// runs without drift. With time 2 and an endless ping-pong, 3.5 s is 1.75 runs: run 1 goes
// backwards, so t is 1 - 0.75 = 0.25.
Progress ProgressAt(const TweenOptions& o, double elapsed) {
    if (!(o.time > 0)) return {1, true};  // also NaN
    double runs = elapsed / o.time;
    if (o.loop == LoopType::none)
        return runs >= 1 ? Progress{1, true} : Progress{float(runs), false};
    bool pingPong = o.loop == LoopType::pingPong;
    // Tested before the fraction is taken, because at exactly loopCount runs the fraction is 0 and
    // a loop would end at its start. A ping-pong of 2 ends at 0, one of 3 at 1.
    if (o.loopCount > 0 && runs >= o.loopCount)
        return {pingPong && o.loopCount % 2 == 0 ? 0.0f : 1.0f, true};
    double whole = std::floor(runs);
    float part = float(runs - whole);
    bool backwards = pingPong && std::fmod(whole, 2.0) == 1.0;
    return {backwards ? 1 - part : part, false};
}

glm::vec3 Merge(glm::vec3 current, glm::bvec3 axes, glm::vec3 values) {
    for (int i = 0; i < 3; ++i)
        if (axes[i]) current[i] = values[i];
    return current;
}

}  // namespace

TweenId TweenRunner::Start(GameObject& object, Def def) {
    Stop(object.id(), def.kind);
    // During a step, erasing would shift the indices Step walks by and could free the tween whose
    // callback is making this call.
    if (!stepping_) Compact();

    auto t = std::make_unique<Tween>();
    t->id = TweenId{++lastId_};
    t->kind = def.kind;
    t->object = &object;
    // Remembered apart from the reference, so that an owner that has died can be told from one
    // never set.
    t->bound = !def.options.owner.id().IsNull();
    t->options = std::move(def.options);
    if (!(t->options.delay > 0)) t->options.delay = 0;  // a negative delay must not skip ahead
    t->onUpdate = std::move(def.onUpdate);
    // Clock looks at ignoreTimeScale, so the options must be in place by now.
    t->startClock = Clock(*t);
    if (def.kind == TweenKind::Value) {
        t->axes = {true, false, false};
        t->start.x = def.valueFrom;
        t->end.x = def.values.x.value_or(0);
        t->started = true;
    } else {
        t->axes = {def.values.x.has_value(), def.values.y.has_value(), def.values.z.has_value()};
        glm::vec3 v(def.values.x.value_or(0), def.values.y.value_or(0), def.values.z.value_or(0));
        // Read before the Write below moves the object: for a from-tween this pose is the
        // destination.
        glm::vec3 now = Read(*t, object);
        if (def.from) {
            t->start = Merge(now, t->axes, v);
            t->end = now;
            t->started = true;
            Write(*t, object, 0);
        } else {
            t->end = Merge(now, t->axes, v);
            // With no delay the start is fixed now, so moving the object before the first step
            // doesn't change it. With a delay, Advance reads it later.
            if (t->options.delay <= 0) {
                t->start = now;
                t->started = true;
            }
        }
    }
    TweenId id = t->id;
    tweens_.push_back(std::move(t));
    return id;
}

// Only flags the entry: the tween may be the one whose callback is running, and its function must
// outlive the call.
void TweenRunner::Stop(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id) t->dead = true;
}

void TweenRunner::Stop(Id object, TweenKind kind) {
    for (auto& t : tweens_)
        if (t->object.id() == object && t->kind == kind) t->dead = true;
}

void TweenRunner::StopAll(Id object) {
    for (auto& t : tweens_)
        if (t->object.id() == object) t->dead = true;
}

bool TweenRunner::IsRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](auto& t) { return t->id == id && Alive(*t); });
}

bool TweenRunner::IsRunning(Id object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](auto& t) { return t->object.id() == object && Alive(*t); });
}

bool TweenRunner::IsRunning(Id object, TweenKind kind) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) {
        return t->object.id() == object && t->kind == kind && Alive(*t);
    });
}

int TweenRunner::count() const {
    return int(std::count_if(tweens_.begin(), tweens_.end(), [&](auto& t) { return Alive(*t); }));
}

void TweenRunner::Step() {
    stepping_ = true;
    // Tweens started by callbacks during this pass take their first step next frame.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The reference points at the boxed tween, so it stays valid when a callback's Start makes
        // the vector grow.
        Tween& t = *tweens_[i];
        if (!t.dead) Advance(t);
    }
    stepping_ = false;
    Compact();
}

// The start and every later reading come through here, so both are on the same clock.
double TweenRunner::Clock(const Tween& t) const {
    const TimeState& time = engine_.time();
    return t.options.ignoreTimeScale ? time.unscaledTime : time.time;
}

bool TweenRunner::Alive(const Tween& t) const {
    return !t.dead && t.object && (!t.bound || t.options.owner);
}

glm::vec3 TweenRunner::Read(const Tween& t, GameObject& o) const {
    const Transform& tr = o.transform();
    if (t.kind == TweenKind::Scale) return tr.localScale();
    return t.options.space == Space::Self ? tr.localPosition() : tr.position();
}

void TweenRunner::Write(Tween& t, GameObject& o, float eased) {
    // eased may leave 0 to 1 on overshooting curves: from 10 to 20, 1.1 gives 21. Merge then takes
    // the undriven axes from the current pose, keeping what others set there.
    glm::vec3 v = t.start + (t.end - t.start) * eased;
    Transform& tr = o.transform();
    switch (t.kind) {
        case TweenKind::Value:
            if (t.onUpdate) t.onUpdate(v.x);
            break;
        case TweenKind::Scale:
            tr.SetLocalScale(Merge(tr.localScale(), t.axes, v));
            break;
        case TweenKind::Move:
            if (t.options.space == Space::Self)
                tr.SetLocalPosition(Merge(tr.localPosition(), t.axes, v));
            else
                tr.SetPosition(Merge(tr.position(), t.axes, v));
            break;
    }
}

void TweenRunner::Advance(Tween& t) {
    GameObject* o = t.object.get();
    if (!o || (t.bound && !t.options.owner)) {
        t.dead = true;  // its object or owner is gone: no more calls into either
        return;
    }
    // Negative while the delay lasts; nothing is written until it reaches 0.
    double elapsed = Clock(t) - t.startClock - t.options.delay;
    if (elapsed < 0) return;
    if (!t.started) {
        t.start = Read(t, *o);
        t.started = true;
    }
    Progress p = ProgressAt(t.options, elapsed);
    float eased = Ease(t.options.ease, p.t);
    // Land exactly on the end: float curves miss it by an ulp or two (punch ends where it began).
    if (p.done && std::abs(eased - p.t) < 1e-4f) eased = p.t;
    Write(t, *o, eased);
    if (!p.done || t.dead) return;  // the update callback may have stopped or replaced it
    // Marked dead before onComplete runs, so the callback already sees this tween as not running.
    t.dead = true;
    if (auto done = std::move(t.options.onComplete)) done();
}

void TweenRunner::Compact() {
    // Also drops tweens whose object or owner has gone without anyone stopping them.
    std::erase_if(tweens_, [&](const std::unique_ptr<Tween>& t) { return !Alive(*t); });
}

}  // namespace dd
