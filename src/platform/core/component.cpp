/*
 * Connects components to the engine that runs them, and manages who owns a coroutine handle. Timed
 * calls live in one list on the engine, tagged with the component's id, so adding, finding and
 * cancelling them all work on that list. Apart from SetEnabled, the calls that reach the engine
 * need an owner to be set already.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace dd {

ObjectRef::ObjectRef(GameObject* o) : id_(o ? o->id() : Id{}) {}

Component::Component(const Component& o) : enabled_(o.enabled_) {}

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag changes.
    if (owner_) owner_->engine().RefreshComponent(*this);
}

void Component::AddInvoke(std::string key, void (*call)(Component&, const void*),
                          const void* method, size_t methodSize, float delay, float repeat) {
    Engine& e = owner_->engine();
    Engine::TimedCall tc;
    tc.component = id_;
    tc.key = std::move(key);
    tc.call = call;
    // The method pointer's bytes are copied because the caller passes the address of its own
    // parameter, which is gone once it returns.
    tc.method.assign(static_cast<const unsigned char*>(method),
                     static_cast<const unsigned char*>(method) + methodSize);
    // A negative delay counts as 0, so the call is due at the current time.
    tc.due = e.time().time + std::max(0.0f, delay);
    tc.repeat = repeat;
    tc.scheduledFrame = e.time().frameCount;
    e.timedCalls().push_back(std::move(tc));
}

// A null key matches every timed call of this component.
void Component::RemoveInvokes(const std::string* key) {
    std::erase_if(owner_->engine().timedCalls(), [&](const Engine::TimedCall& t) {
        return t.component == id_ && (!key || t.key == *key);
    });
}

bool Component::HasInvoke(const std::string& key) const {
    for (auto& t : owner_->engine().timedCalls())
        if (t.component == id_ && t.key == key) return true;
    return false;
}

void Component::CancelInvoke() {
    RemoveInvokes(nullptr);
}

RoutineId Component::StartRoutine(Routine routine) {
    return owner_->engine().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    owner_->engine().StopRoutine(id);
}
void Component::StopAllRoutines() {
    owner_->engine().StopRoutines(*this);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The coroutine held so far is destroyed first, and the source is emptied so that its
        // destructor does not destroy the same one again.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The caller takes over the handle and must see to its destruction; this object's destructor then
// does nothing.
Routine::Handle Routine::Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
}

}  // namespace dd
