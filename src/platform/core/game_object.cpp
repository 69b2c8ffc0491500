/*
 * Stores each change to an object first, then tells the engine, which re-evaluates activation for
 * it.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"

namespace dd {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // One inactive or still building ancestor is enough to make the whole subtree inactive.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_ || t->gameObject().building_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->RefreshActivation(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and list entry come before the engine calls, because Awake may run inside them and
    // look up siblings.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    engine_->OnComponentAttached(*this, *raw);
    engine_->RefreshComponent(*raw);
    return raw;
}

void GameObject::OnParentChanged() {
    engine_->UpdateRootList(*this);
    engine_->RefreshActivation(*this);
}

}  // namespace dd
