#pragma once
// Animator: bool, float and trigger parameters, and the rules that turn them into motion.
//
// Game code only sets parameters (SetBool("Win", true), SetTrigger("Ball In")); the scene says what
// they do through `rules`. The AnimatorSystem (animator_system.h) evaluates every enabled animator
// once per frame, in the render phase and in headless runs alike, since rules change what the game
// can see (which panel is active). It exists as soon as an animator wakes or a parameter is set.
//
// Each rule acts on its target (the rule's object, else the animator's own object). "Rest" is the
// target's local position, scale or fill when the rule first runs; eased moves take `time`
// seconds of game time.
//   bool     activate / deactivate: active = b (deactivate: !b), on the first frame and whenever
//              b changes
//            moveTo / scaleTo / fill: eases to `value` (fill: value.x) while b is true, back to
//              rest while false; a change mid-way turns it round
//            punchScale: a punch every time b turns true
//   float    activate / deactivate: active = f > value.x (deactivate: the reverse)
//            moveTo / scaleTo: local position / scale = mix(rest, value, f), f clamped to 0..1
//            fill: the image's fillAmount = f, clamped to 0..1
//            (punchScale is not supported)
//   trigger  activate / deactivate: on every trigger
//            moveTo / scaleTo / fill: a one-shot move from rest to `value`, replayed on every
//              trigger; it stays there
//            punchScale: the scale swells to rest * (1 + value) and back within `time`
// In a scene file (value: [x, y, z], or one number for all three):
//   {"type": "Animator", "rules": [
//     {"parameter": "Win", "kind": "bool", "action": "activate"},
//     {"parameter": "Win", "kind": "bool", "action": "moveTo", "target": "./Panel",
//      "value": [0, 0, 0], "time": 0.4},
//     {"parameter": "Ball In", "kind": "trigger", "action": "punchScale", "value": 0.15}]}
//
// Positions and scales are local (canvas units for interface elements). A rule writes its target
// only while it moves, so code and tweens may move the same object while the rule is idle. A rule
// that cannot act (no image to fill, an action its kind does not support) logs one line and is
// skipped. Each frame one pending trigger of each name used by a rule is consumed, and all rules of
// that name act on it; triggers no rule uses stay pending.
//
// Animators are evaluated while the component is enabled, even when its object is inactive, so a
// rule can show its own object again.
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/particle_system.h"  // ParticleSystem too, for files that want both
#include "platform/core/component.h"

namespace dd {

// A rule's value: scene files write a vector [x, y, z] or one number (which fills all three).
struct RuleValue {
    glm::vec3 xyz{0.0f};
    RuleValue() = default;
    RuleValue(glm::vec3 v) : xyz(v) {}  // NOLINT: implicit on purpose, `rule.value = {1, 1, 1}`
    RuleValue(float f) : xyz(f) {}      // NOLINT
};

struct AnimatorRule {
    enum class Kind { Bool, Float, Trigger };  // files: "bool", "float", "trigger"
    // Files: "activate", "deactivate", "moveTo", "scaleTo", "fill", "punchScale".
    enum class Action { Activate, Deactivate, MoveTo, ScaleTo, Fill, PunchScale };

    std::string parameter;
    Kind kind = Kind::Bool;
    ObjectRef target;  // null: the animator's own object
    Action action = Action::Activate;
    RuleValue value;     // see the table above
    float time = 0.25f;  // seconds of an eased move or a punch; 0 or less: at once
};

class Animator : public Component {
public:
    std::vector<AnimatorRule> rules;

    Animator() = default;
    Animator(const Animator& o);  // parameters and rules; a copy's rules start from its own rest

    void Awake() override;

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    // Pending trigger count; the animator system consumes triggers as it acts on them.
    int TriggerCount(const std::string& name) const {
        auto it = triggers_.find(name);
        return it == triggers_.end() ? 0 : it->second;
    }
    bool ConsumeTrigger(const std::string& name) {
        auto it = triggers_.find(name);
        if (it == triggers_.end()) return false;
        if (--it->second <= 0) triggers_.erase(it);
        return true;
    }
    // How many times each trigger was set, ever (for tests and the report).
    int TriggerHistory(const std::string& name) const {
        auto it = history_.find(name);
        return it == history_.end() ? 0 : it->second;
    }

    // What a rule remembers between frames; kept by the animator, run by the animator system.
    struct RuleState {
        bool started = false;  // `rest` is known
        glm::vec3 rest{0.0f};
        float progress = 0;  // 0 at rest .. 1 at `value`
        float goal = 0;
        bool moving = false;
        bool lastBool = false;
        float lastFloat = 0;
        float punchAge = -1;  // seconds into a punch; < 0: none
        glm::vec3 punchBase{1.0f};
        bool warned = false;
    };
    std::vector<RuleState>& ruleStates() { return ruleStates_; }

private:
    void EnsureSystem();

    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> triggers_;
    std::map<std::string, int> history_;
    std::vector<RuleState> ruleStates_;  // one per rule, sized by the system
};

}  // namespace dd
