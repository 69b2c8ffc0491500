#pragma once
// Components: the game's code, attached to scene objects and called by the engine.
//
// Lifecycle (see docs/architecture.md for the frame order):
//   Awake      once, when the component comes into being and its object is active
//   OnEnable   right after Awake, and on every later enabling
//   Start      once, at the beginning of the frame after the component was enabled, before that
//              frame's fixed steps and its first Update
//   Update / LateUpdate every frame, FixedUpdate every fixed step, while enabled and started
//   OnDisable  when disabled or its object is deactivated; OnDestroy when destroyed
// A component is owned by its GameObject. Keep a Ref<T>, never a raw pointer, to a component that
// may be destroyed: a Ref tests false once its target is gone.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/core/id.h"
#include "platform/core/routine.h"

namespace dd {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Component;

Component* ResolveComponent(Id id);
GameObject* ResolveObject(Id id);

// Checked handle to a component of type T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* c);  // NOLINT: implicit on purpose, `Ref<Ball> r = ball;`
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(ResolveComponent(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    Id id() const { return id_; }
    Id& mutableId() { return id_; }  // scene loading and cloning remap references through this
    static Ref FromId(Id id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    Id id_;
};

// Checked handle to a scene object.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(GameObject* o);  // NOLINT: implicit on purpose
    GameObject* get() const { return ResolveObject(id_); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    Id id() const { return id_; }
    Id& mutableId() { return id_; }
    static ObjectRef FromId(Id id) {
        ObjectRef r;
        r.id_ = id;
        return r;
    }

private:
    Id id_;
};

class Component {
public:
    Component() = default;
    Component(const Component&);  // copies settings, not identity or lifecycle state
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reached only by types without their own: the engine stops calling them for that phase.
    virtual void Update() { idlePhases_ |= kIdleUpdate; }
    virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }
    virtual void FixedUpdate() { idlePhases_ |= kIdleFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks, delivered after the step that found them.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    // The game quits (window closed, back-key exit) or goes to / returns from the background.
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Id id() const { return id_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return isOn_; }
    bool started() const { return started_; }

    template <class T>
    T* GetComponent() const;

    // Timed calls: run `method` of this component once after `seconds` of scaled game time (0 runs
    // next frame). Several may be pending; all die with the component.
    template <class T>
    void Invoke(void (T::*method)(), float seconds);
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate);
    template <class T>
    void CancelInvoke(void (T::*method)());
    template <class T>
    bool IsInvoking(void (T::*method)()) const;
    void CancelInvoke();  // all of this component's timed calls

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class Engine;
    friend class GameObject;

    template <class M>
    static std::string MethodKey(M method);
    void AddInvoke(std::string key, void (*call)(Component&, const void*), const void* method,
                   size_t methodSize, float delay, float repeat);
    void RemoveInvokes(const std::string* key);
    bool HasInvoke(const std::string& key) const;

    GameObject* owner_ = nullptr;
    Id id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool isOn_ = false;  // OnEnable called and not yet OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    long enableFrame_ = 0;
    static constexpr unsigned char kIdleUpdate = 1, kIdleLateUpdate = 2, kIdleFixedUpdate = 4;
    unsigned char idlePhases_ = 0;    // phases this component's type does nothing in
    unsigned char listedPhases_ = 0;  // phases whose engine list holds it (same bits)
    std::uint64_t sequence_ = 0;      // creation order, for the engine's phase lists
};

// ---- templates ----

template <class M>
std::string Component::MethodKey(M method) {
    std::string key(typeid(M).name());
    key.push_back('#');
    char bytes[sizeof(M)];
    std::memcpy(bytes, &method, sizeof(M));
    key.append(bytes, sizeof(M));
    return key;
}

template <class T>
void Component::Invoke(void (T::*method)(), float seconds) {
    InvokeRepeating(method, seconds, -1.0f);
}

template <class T>
void Component::InvokeRepeating(void (T::*method)(), float delay, float rate) {
    static_assert(std::is_base_of_v<Component, T>);
    using M = void (T::*)();
    AddInvoke(
        MethodKey(method),
        [](Component& c, const void* m) { (static_cast<T&>(c).*(*static_cast<const M*>(m)))(); },
        &method, sizeof(M), delay, rate);
}

template <class T>
void Component::CancelInvoke(void (T::*method)()) {
    std::string key = MethodKey(method);
    RemoveInvokes(&key);
}

template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
    return HasInvoke(MethodKey(method));
}

template <class T>
Ref<T>::Ref(T* c) : id_(c ? static_cast<const Component*>(c)->id() : Id{}) {}

}  // namespace dd
