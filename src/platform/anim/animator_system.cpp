/*
 * Turns animator parameters into changes on their target objects. Step gathers the enabled
 * animators and passes each to Evaluate, which consumes at most one pending trigger per name and
 * then runs the rules in list order. A RuleRun handles one rule for one frame, choosing first by
 * kind and then by action. What a rule remembers between frames sits in the animator's RuleState,
 * copied out before the run and stored again after it, so activation, which can call into other
 * components, comes last. Particles move once all the rules are done.
 */
#include "platform/anim/animator_system.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <numbers>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"

namespace dd {
namespace {

using Kind = AnimatorRule::Kind;
using Action = AnimatorRule::Action;
using State = Animator::RuleState;

// Spelled as in scene files, so a warning from Skip can be matched to the rule that caused it.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Bool:
            return "bool";
        case Kind::Float:
            return "float";
        case Kind::Trigger:
            return "trigger";
    }
    return "?";
}

const char* ActionName(Action a) {
    switch (a) {
        case Action::Activate:
            return "activate";
        case Action::Deactivate:
            return "deactivate";
        case Action::MoveTo:
            return "moveTo";
        case Action::ScaleTo:
            return "scaleTo";
        case Action::Fill:
            return "fill";
        case Action::PunchScale:
            return "punchScale";
    }
    return "?";
}

// Symmetric, so a move reversed half-way retraces its own path.
float Ease(float u) {
    // The clamp keeps the curve flat outside 0..1. For example, 0.2 gives 0.04 * 2.6 = 0.104, and
    // 0.5 gives exactly 0.5.
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}

// Holds references to Evaluate's local copies of the rule and state, so it must not outlive one
// pass of that loop.
class RuleRun {
public:
    RuleRun(Animator& animator, const AnimatorRule& rule, State& state, GameObject& target,
            float dt)
        : animator_(animator), rule_(rule), s_(state), target_(target), dt_(dt) {}

    // A parameter that was never set reads as false or 0, so its rule still runs. `fired` matters
    // to trigger rules only.
    void Run(bool fired) {
        switch (rule_.kind) {
            case Kind::Bool:
                return Bool(animator_.GetBool(rule_.parameter));
            case Kind::Float:
                return Float(animator_.GetFloat(rule_.parameter));
            case Kind::Trigger:
                return Trigger(fired);
        }
    }

    // Activation runs other components' callbacks, so the runner asks for it after the state
    // is written back.
    int activation = -1;  // -1 none, 0 deactivate, 1 activate

private:
    bool IsPose() const {
        return rule_.action == Action::MoveTo || rule_.action == Action::ScaleTo ||
               rule_.action == Action::Fill;
    }
    bool Activates() const { return rule_.action == Action::Activate; }
    bool IsActivation() const {
        return rule_.action == Action::Activate || rule_.action == Action::Deactivate;
    }

    void Bool(bool b) {
        if (IsActivation()) {
            // The first run always asks, whatever active state the scene gave the target. The
            // comparison serves both actions: deactivate with b true gives false == true, so 0;
            // with b false it gives 1.
            if (!s_.started || b != s_.lastBool) activation = Activates() == b ? 1 : 0;
        } else if (IsPose()) {
            // Leaving here keeps `started` false, so the rest pose is still read if the target
            // gains an image later.
            if (!Begin()) return;
            s_.goal = b ? 1.0f : 0.0f;
            Advance();
        } else {
            // `lastBool` begins false, so a parameter that is already true on the first run
            // punches at once.
            if (b && !s_.lastBool) StartPunch();
            AdvancePunch();
        }
        s_.started = true;
        s_.lastBool = b;
    }

    void Float(float f) {
        if (IsActivation()) {
            const bool on = f > rule_.value.xyz.x;
            if (!s_.started || on != s_.lastBool) activation = Activates() == on ? 1 : 0;
            s_.lastBool = on;
        } else if (IsPose()) {
            if (!Begin()) return;
            // The first run writes even when f is 0; after that only a change of f writes, leaving
            // the target free for other code meanwhile.
            if (s_.started && f == s_.lastFloat) return;
            const float u = std::clamp(f, 0.0f, 1.0f);
            // A fill takes the clamped parameter itself and uses neither the rest nor the rule's
            // value.
            Write(rule_.action == Action::Fill ? glm::vec3(u)
                                               : glm::mix(s_.rest, rule_.value.xyz, u));
            s_.lastFloat = f;
        } else {
            return Skip("a float cannot drive a punch");
        }
        s_.started = true;
    }

    void Trigger(bool fired) {
        if (IsActivation()) {
            if (fired) activation = Activates() ? 1 : 0;
        } else if (IsPose()) {
            if (!Begin()) return;
            // A trigger during a move starts again from rest, not from the current pose. Advance
            // runs in the same frame, so the first pose written is already one step along.
            if (fired) {
                s_.progress = 0;
                s_.goal = 1;
            }
            Advance();
        } else {
            if (fired) StartPunch();
            AdvancePunch();
        }
        s_.started = true;
    }

    // Learns the rest pose on the first run; false when the target cannot take the action.
    bool Begin() {
        // Read dereferences the image without a check, so this test has to come first.
        if (rule_.action == Action::Fill && !target_.GetComponent<UIImage>()) {
            Skip("its target has no UIImage to fill");
            return false;
        }
        if (!s_.started) s_.rest = Read();
        return true;
    }

    // Moves `progress` towards `goal` and writes the pose; nothing once it has arrived.
    void Advance() {
        // With time 0.25 and dt 0.05 the step is 0.2, so a move takes five frames. The min and max
        // below land exactly on the goal, which is what lets this equality end the move.
        if (s_.progress == s_.goal) return;
        if (rule_.time <= 0) {
            s_.progress = s_.goal;
        } else {
            const float step = dt_ / rule_.time;
            s_.progress = s_.goal > s_.progress ? std::min(s_.goal, s_.progress + step)
                                                : std::max(s_.goal, s_.progress - step);
        }
        Write(glm::mix(s_.rest, rule_.value.xyz, Ease(s_.progress)));
    }

    void StartPunch() {
        // A punch restarted midway keeps the first base; reading the scale again would take the
        // swollen size as the new rest and grow with each restart.
        if (s_.punchAge < 0) s_.punchBase = target_.transform().localScale();
        s_.punchAge = 0;
    }

    void AdvancePunch() {
        if (s_.punchAge < 0) return;
        s_.punchAge += dt_;
        // With time 0.25 and value 0.15, an age of 0.125 gives u = 0.5 and a sine of 1, so the
        // scale peaks at 1.15 times the base. A time of 0 or less ends the punch on its first
        // frame.
        const float u = rule_.time > 0 ? s_.punchAge / rule_.time : 1.0f;
        if (u >= 1) {
            // Writes the stored base itself, so no rounding from the sine is left behind.
            target_.transform().SetLocalScale(s_.punchBase);
            s_.punchAge = -1;
            return;
        }
        const float bump = std::sin(std::numbers::pi_v<float> * u);
        target_.transform().SetLocalScale(s_.punchBase * (glm::vec3(1) + rule_.value.xyz * bump));
    }

    glm::vec3 Read() const {
        switch (rule_.action) {
            case Action::MoveTo:
                return target_.transform().localPosition();
            case Action::Fill:
                return glm::vec3(target_.GetComponent<UIImage>()->fillAmount);
            default:
                return target_.transform().localScale();
        }
    }

    void Write(glm::vec3 v) {
        switch (rule_.action) {
            case Action::MoveTo:
                return target_.transform().SetLocalPosition(v);
            case Action::Fill:
                if (auto* image = target_.GetComponent<UIImage>()) image->fillAmount = v.x;
                return;
            default:
                return target_.transform().SetLocalScale(v);
        }
    }

    // `warned` is part of the stored state, so the line appears once per rule and not every frame.
    void Skip(std::string_view why) {
        if (s_.warned) return;
        s_.warned = true;
        log::Warn("ANIM: animator on '", animator_.gameObject().name(), "': rule '",
                  rule_.parameter, "' (", KindName(rule_.kind), ", ", ActionName(rule_.action),
                  "): ", why, "; skipped");
    }

    Animator& animator_;
    const AnimatorRule& rule_;
    State& s_;
    GameObject& target_;
    float dt_;
};

}  // namespace

void AnimatorSystem::Evaluate(Animator& animator, float dt) {
    // One pending trigger per name a rule uses; every rule of that name acts on it.
    std::vector<std::string> seen, fired;
    // `seen` stops two rules on one name from consuming two triggers. With three pending, one goes
    // now and two wait for later frames. This happens before targets are looked at, so a trigger
    // is used up even if its rule is then skipped.
    for (const AnimatorRule& r : animator.rules) {
        if (r.kind != Kind::Trigger ||
            std::find(seen.begin(), seen.end(), r.parameter) != seen.end())
            continue;
        seen.push_back(r.parameter);
        if (animator.ConsumeTrigger(r.parameter)) fired.push_back(r.parameter);
    }
    // By index over copies: activation callbacks may edit the rules.
    for (size_t i = 0; i < animator.rules.size(); ++i) {
        // Repeated on each pass because a callback may have changed the number of rules; new
        // entries start with default state.
        animator.ruleStates().resize(animator.rules.size());
        const AnimatorRule rule = animator.rules[i];
        State state = animator.ruleStates()[i];
        // Only an unset reference means the animator's own object. One that was set but no longer
        // resolves skips the rule.
        GameObject* target = rule.target.id().IsNull() ? &animator.gameObject() : rule.target.get();
        if (!target || target->IsDestroyQueued()) continue;
        RuleRun run(animator, rule, state, *target, dt);
        run.Run(std::find(fired.begin(), fired.end(), rule.parameter) != fired.end());
        // Stored before SetActive, so callbacks see the finished state and nothing they change in
        // it is overwritten. The bounds check covers a list that shrank.
        if (i < animator.ruleStates().size()) animator.ruleStates()[i] = state;
        if (run.activation >= 0 && target->activeSelf() != (run.activation == 1))
            target->SetActive(run.activation == 1);
    }
}

void AnimatorSystem::Step(float dt) {
    // Collected as references first, since callbacks during evaluation may create, disable or
    // destroy animators. Inactive objects are searched too, or a rule could not show its own
    // object again.
    std::vector<Ref<Animator>> animators;
    for (Animator* a : engine_.FindObjectsOfType<Animator>(true))
        if (a->enabled()) animators.push_back(a);
    // Checked again because an earlier animator in this same pass may have disabled or destroyed
    // this one.
    for (const Ref<Animator>& ref : animators)
        if (Animator* a = ref.get(); a && a->enabled() && !a->gameObject().IsDestroyQueued())
            Evaluate(*a, dt);
    // Searched after the rules have run, so activations they made this frame are taken into
    // account.
    for (ParticleSystem* p : engine_.FindObjectsOfType<ParticleSystem>()) p->Simulate(dt);
}

}  // namespace dd
