#pragma once
// The engine: owns every scene object and runs the frame.
//
// Frame order (Tick):
//   input and UI pointer events -> main-thread queue -> Starts -> fixed steps (each:
//   FixedUpdates, physics step, trigger and collision callbacks) -> Updates -> due timed calls
//   and routines -> LateUpdates -> async scene-load progress -> render -> deferred destroys and
//   scene switch.
//
// One engine is current at a time (the last one constructed); game code reaches it through
// Engine::Current() and the free functions of this header. Main thread only, except queue().
// An engine made with OwnState has the process-wide game state of its own (engine_local.h) and
// can step aside between its frames (Suspend, Resume), so it can run beside another.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace dd {

// A part of the engine that takes part in the frame (physics, input, UI, renderer).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }  // lower runs first within a phase
    virtual void OnInput(InputState&) {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnRender() {}
    virtual void OnEndFrame() {}
};

// How a component type is copied when an object is cloned; filled in by the component registry.
struct ComponentCloner {
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    // Calls `visit` on every object/component reference the component holds, so a clone's
    // references into the copied tree can be pointed at the copies.
    void (*visitRefs)(Component&, void (*visit)(Id&, void*), void* ctx) = nullptr;
};

class Engine {
public:
    Engine();
    // Fresh values of every variable kept per engine (engine_local.h) while it is current.
    struct OwnState {};
    explicit Engine(OwnState);
    ~Engine();  // destroys every object (OnDisable/OnDestroy run), then the services
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();  // asserts when there is none
    static Engine* CurrentOrNull();
    // An OwnState engine only: Suspend hands the program back to the engine current before it
    // (with that engine's own values of the kept variables), Resume makes it current again.
    // Calls made while suspended see the other engine; its own objects are out of reach.
    void Suspend();
    void Resume();
    bool suspended() const { return suspended_; }

    // ---- objects ----
    // A new active root object (or child of `parent`) in the active scene.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // For loaders: the object's components are not awoken until FinishBuilding(root).
    GameObject* CreateObjectForBuilding(std::string name, Transform* parent = nullptr);
    void FinishBuilding(GameObject& root);
    // For a whole scene: every tree is marked built before the first Awake runs, so Awake can
    // find objects of later roots; then Awake/OnEnable run root by root in the given order.
    void FinishBuilding(const std::vector<GameObject*>& roots);
    // A deep copy of `original` (components copied through their registered cloners, references
    // into the copied tree remapped), at the given pose, under `parent`.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    // Deferred to the end of the frame (or `delay` seconds of game time later).
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);  // marks its root to survive scene changes

    GameObject* Resolve(Id id) const;
    Component* ResolveComponent(Id id) const;

    // ---- find (loaded scenes, hierarchy order) ----
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindWithTag(const std::string& tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    GameObject* Find(const std::string& name) const;  // active objects only
    const std::vector<GameObject*>& roots() const { return roots_; }

    // ---- frame ----
    void Tick(float realDeltaSeconds);
    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    void SetInputSource(InputSource* source) { inputSource_ = source; }  // not owned
    MainThreadQueue& queue() { return *queue_; }
    std::shared_ptr<MainThreadQueue> sharedQueue() { return queue_; }
    SceneManager& scenes() { return scenes_; }
    void AddSystem(EngineSystem* system);  // not owned
    void RemoveSystem(EngineSystem* system);

    // Engine-owned services created on first use, destroyed after the objects, newest first.
    template <class S>
    S& Service();
    template <class S>
    S* FindService() const;

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void BroadcastApplicationQuit();
    void BroadcastApplicationPause(bool paused);

    // Process-wide: registered once at start-up, used by every engine.
    static void RegisterCloner(std::type_index type, ComponentCloner cloner) {
        cloners_[type] = cloner;
    }
    static const ComponentCloner* FindCloner(std::type_index type);

    // ---- internals used by components and objects ----
    void OnComponentAttached(GameObject& owner, Component& c);
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& c);
    void UpdateRootList(GameObject& object);
    void NoteStructureChange() { ++structureVersion_; }  // what finds see has changed
    // What only finds of this component's types (or of those at or below `object`) see changed.
    void NoteComponentChange(Component& c) const;
    void NoteSubtreeChange(GameObject& object) const;
    RoutineId StartRoutine(Component& c, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& c);
    struct TimedCall {
        Id component;
        std::string key;
        void (*call)(Component&, const void*);
        std::vector<unsigned char> method;
        double due;
        float repeat;  // < 0: once
        long scheduledFrame;
    };
    std::vector<TimedCall>& timedCalls() { return timedCalls_; }

private:
    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 0;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 0;
    };
    struct RoutineEntry {
        RoutineId id;
        Id component;
        Routine::Handle handle;
        bool running = false;
        bool dead = false;
    };

    GameObject* NewObject(std::string name, Transform* parent, bool building);
    GameObject* CloneUnbuilt(const GameObject& original, Transform* parent);
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates(void (Component::*phase)());
    struct PhaseEntry {
        std::uint64_t sequence;
        Id id;
    };
    struct PhaseList {
        unsigned char bit;
        std::vector<PhaseEntry> entries;  // by sequence
        size_t running = SIZE_MAX;        // the entry being called while the phase runs
    };
    PhaseList& ListOf(void (Component::*phase)());
    void ListForPhases(Component& c);
    void RunTimedCalls();
    void RunRoutines();
    void ResumeRoutine(RoutineEntry& entry);
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyTreeNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& object);
    void CompactOrder();
    template <class F>
    void ForEachObject(bool includeInactive, F&& f) const;
    // Finds are kept until the next change of what they can see: a component of their type
    // made, destroyed or queued for it, enabled or disabled, or its object (de)activated; any
    // object reparented or reordered, or a built tree finished. Busy frames search the same
    // unchanged tree many times, and balls and effects come and go all through play.
    template <class Cast>
    const std::vector<void*>& FindCached(std::type_index type, bool includeInactive,
                                         Cast cast) const;
    struct FindCache {
        std::type_index type;
        bool includeInactive;
        std::uint64_t version;      // of structureVersion_; 0 never matches
        void* (*cast)(Component*);  // the component as the found type, or null
        std::vector<void*> found;
    };
    mutable std::vector<FindCache> findCache_;
    std::uint64_t structureVersion_ = 1;
    friend class SceneManager;
    void DestroySceneObjects();  // all but the persistent ones, at once

    TimeState time_;
    InputState input_;
    InputSource* inputSource_ = nullptr;
    std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
    SceneManager scenes_{*this};
    double fixedAccumulator_ = 0;

    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    std::vector<Id> order_;  // components in creation order
    // The enabled components of order_ for Update, LateUpdate and FixedUpdate, less those whose
    // type does nothing there: a disabled one leaves at the end of the phase and comes back
    // in its place when enabled again.
    PhaseList updateList_{Component::kIdleUpdate, {}},
        lateUpdateList_{Component::kIdleLateUpdate, {}},
        fixedUpdateList_{Component::kIdleFixedUpdate, {}};
    std::uint64_t nextSequence_ = 1;
    bool orderHasDead_ = false;  // a component was destroyed since the last CompactOrder
    std::vector<GameObject*> roots_;
    std::vector<Id> startQueue_;
    std::vector<Id> destroyQueue_;  // objects
    std::vector<Id> componentDestroyQueue_;
    struct DelayedDestroy {
        Id object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<TimedCall> timedCalls_;
    std::vector<RoutineEntry> routines_;
    uint64_t lastRoutineId_ = 0;
    std::vector<EngineSystem*> systems_;
    static inline std::unordered_map<std::type_index, ComponentCloner> cloners_;
    struct ServiceEntry {
        std::type_index type;
        std::shared_ptr<void> ptr;
    };
    std::vector<ServiceEntry> services_;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    Engine* previous_ = nullptr;
    std::unique_ptr<engine_local::Stash> own_;  // OwnState: the values of whoever is not current
    bool suspended_ = false;
};

// ---- free functions for game code ----
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline void Destroy(GameObject* object, float delay = 0) {
    Engine::Current().Destroy(object, delay);
}
inline void Destroy(Component* component) {
    Engine::Current().Destroy(component);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

// ---- templates ----

template <class F>
void Engine::ForEachObject(bool includeInactive, F&& f) const {
    // Depth-first over the hierarchy, roots in order.
    std::vector<const Transform*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&(*it)->transform());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->gameObject();
        if (o.destroyQueued_) continue;
        if (!includeInactive && !o.activeInHierarchy()) continue;
        if (!f(o)) return;
        const auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    const std::vector<void*>& found = FindCached(typeid(T), includeInactive, [](Component* c) {
        return static_cast<void*>(dynamic_cast<T*>(c));
    });
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    const std::vector<void*>& found = FindCached(typeid(T), includeInactive, [](Component* c) {
        return static_cast<void*>(dynamic_cast<T*>(c));
    });
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* p : found) out.push_back(static_cast<T*>(p));
    return out;
}

template <class Cast>
const std::vector<void*>& Engine::FindCached(std::type_index type, bool includeInactive,
                                             Cast cast) const {
    FindCache* cache = nullptr;
    // By the type's name pointer, not type_index equality (a string compare for every other
    // type): a type with two copies of its type_info would only get two caches.
    for (FindCache& c : findCache_)
        if (c.type.name() == type.name() && c.includeInactive == includeInactive) cache = &c;
    if (!cache) cache = &findCache_.emplace_back(FindCache{type, includeInactive, 0, +cast, {}});
    if (cache->version == structureVersion_) return cache->found;
    cache->found.clear();
    ForEachObject(includeInactive, [&](GameObject& o) {
        for (auto& c : o.components_) {
            if (c->destroyQueued_ || (!includeInactive && !c->enabled_)) continue;
            if (void* t = cast(c.get())) cache->found.push_back(t);
        }
        return true;
    });
    cache->version = structureVersion_;
    return cache->found;
}

template <class S>
S& Engine::Service() {
    if (S* s = FindService<S>()) return *s;
    auto ptr = std::make_shared<S>(*this);
    services_.push_back({std::type_index(typeid(S)), ptr});
    if constexpr (std::is_base_of_v<EngineSystem, S>) AddSystem(ptr.get());
    return *ptr;
}

template <class S>
S* Engine::FindService() const {
    for (auto& s : services_)
        if (s.type == std::type_index(typeid(S))) return static_cast<S*>(s.ptr.get());
    return nullptr;
}

}  // namespace dd
