#include "platform/anim/animator.h"

#include "platform/anim/animator_system.h"
#include "platform/core/game_object.h"

namespace dd {

Animator::Animator(const Animator& o)
    : Component(o),
      rules(o.rules),
      bools_(o.bools_),
      floats_(o.floats_),
      triggers_(o.triggers_),
      history_(o.history_) {}

void Animator::Awake() {
    EnsureSystem();
}

void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
    EnsureSystem();
}

void Animator::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
    EnsureSystem();
}

void Animator::SetTrigger(const std::string& name) {
    ++triggers_[name];
    ++history_[name];
    EnsureSystem();
}

// An animator on an object that was never active never wakes, yet its rules may have to show
// that object: setting a parameter therefore starts the system too.
void Animator::EnsureSystem() {
    if (!id().IsNull()) gameObject().engine().Service<AnimatorSystem>();
}

}  // namespace dd
