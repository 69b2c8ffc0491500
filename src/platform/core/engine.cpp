// Engine: the objects of the running game and the frame that drives them. In this file, in order:
//   the current engine  Engine::Current, the id look-ups every Ref goes through
//   objects             creation, building, activation, cloning, destruction (queued, then flushed)
//   find                by tag, by name; the cloners of component types
//   systems             engine systems; quit and pause sent to every component
//   frame               Tick: fixed steps, starts, the update phases, timed calls, routines
//   time, input         the Time, Input and Screen functions over the current engine
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>

#include "platform/core/log.h"

namespace dd {
namespace {
Engine* g_current = nullptr;
// One counter serves the objects and components of all engines in the process, so until it wraps
// an Id from one engine does not match a slot in another. The first number handed out is 1, which
// leaves 0 to mark a freed slot.
std::atomic<uint32_t> g_generation{0};
uint32_t NextGeneration() {
    return ++g_generation;
}
}  // namespace

// Yields null when no engine is current or the Id is null, so a Ref can be tested before an engine
// exists and after it has ended.
Component* ResolveComponent(Id id) {
    return g_current && !id.IsNull() ? g_current->ResolveComponent(id) : nullptr;
}
GameObject* ResolveObject(Id id) {
    return g_current && !id.IsNull() ? g_current->Resolve(id) : nullptr;
}

// Engines nest: the new one becomes current and remembers the one it displaced, which Suspend or
// the destructor puts back.
Engine::Engine() : previous_(g_current) {
    g_current = this;
}

// The delegated constructor has already made this engine current when the stash is exchanged.
// Suspend, Resume and the destructor each exchange again, so these calls must alternate strictly.
Engine::Engine(OwnState) : Engine() {
    own_ = std::make_unique<engine_local::Stash>();
    own_->Exchange();
}

// Only for an engine built with OwnState that is current and not yet suspended. Afterwards the
// previous engine is current, so Refs to this engine's objects test false until Resume.
void Engine::Suspend() {
    assert(own_ && g_current == this && !suspended_);
    own_->Exchange();
    g_current = previous_;
    suspended_ = true;
}

void Engine::Resume() {
    assert(own_ && suspended_);
    // Taken afresh, because another engine may have become current while this one was suspended.
    previous_ = g_current;
    g_current = this;
    own_->Exchange();
    suspended_ = false;
}

Engine::~Engine() {
    if (suspended_) Resume();  // its objects end in their own world
    // From here on RefreshComponent returns early, so callbacks run during teardown cannot wake,
    // enable or queue further components.
    tearingDown_ = true;
    // Destroying a suspended frame runs the destructors of the routine's locals. This happens
    // while all components still exist, so those locals can still reach them.
    for (auto it = routines_.begin(); it != routines_.end(); ++it)
        if (it->handle) it->handle.destroy();
    routines_.clear();
    // Newest roots first, so later objects (which may refer to earlier ones) go first.
    while (!roots_.empty()) DestroyNow(*roots_.back());
    timedCalls_.clear();
    systems_.clear();
    while (!services_.empty()) services_.pop_back();
    // Runs after objects, systems and services are gone, because their destructors may still use
    // this engine's own state. An engine that is no longer current leaves both the state and
    // g_current alone.
    if (own_ && g_current == this) own_->Exchange();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "No engine. Did you construct a dd::Engine?");
    return *g_current;
}
Engine* Engine::CurrentOrNull() {
    return g_current;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, Transform* parent, bool building) {
    uint32_t index;
    // Freed slots are reused, last freed first, so the table grows only when none is free.
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = uint32_t(objects_.size());
        objects_.push_back({});
    }
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    objects_[index].object = std::move(obj);
    // The fresh generation is what separates this object from an earlier one in the same slot:
    // after slot 3 is reused, an old Id {3, 7} fails against the stored {3, 12}.
    objects_[index].generation = NextGeneration();
    raw->id_ = Id{index, objects_[index].generation};
    raw->building_ = building;
    // No bump: an object without components is in no find.
    if (parent) {
        raw->transform_.parent_ = parent;
        raw->transform_.Touch();
        parent->children_.push_back(&raw->transform_);
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

// The building mark makes RefreshActivation pass the object by, so components and children can be
// put in place first. FinishBuilding must follow, or the tree never wakes through it.
GameObject* Engine::CreateObjectForBuilding(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

void Engine::FinishBuilding(GameObject& root) {
    FinishBuilding(std::vector<GameObject*>{&root});
}

// Clears the mark on every tree before activating the first one, so an Awake that reaches into
// another of these roots does not meet an object still being built.
void Engine::FinishBuilding(const std::vector<GameObject*>& roots) {
    NoteStructureChange();
    std::vector<GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->building_ = false;
        for (Transform* c : o->transform_.children_) stack.push_back(&c->gameObject());
    }
    // Kept as Ids, since callbacks of one root may destroy a later one.
    std::vector<Id> ids;
    for (GameObject* r : roots) ids.push_back(r->id_);
    for (Id id : ids)
        if (GameObject* r = Resolve(id)) RefreshActivation(*r);
}

// An index beyond the table, a freed slot and a reused slot all give null; the caller need not
// know which it was.
GameObject* Engine::Resolve(Id id) const {
    if (id.index >= objects_.size()) return nullptr;
    const ObjectSlot& s = objects_[id.index];
    return s.generation == id.generation ? s.object.get() : nullptr;
}

Component* Engine::ResolveComponent(Id id) const {
    if (id.index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[id.index];
    return s.generation == id.generation ? s.component : nullptr;
}

// Gives the component its identity. Until this has run its Id resolves to nothing. The sequence
// number only grows and later decides the component's place in the phase lists.
void Engine::OnComponentAttached(GameObject&, Component& c) {
    NoteComponentChange(c);
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = uint32_t(components_.size());
        components_.push_back({});
    }
    components_[index] = {&c, NextGeneration()};
    c.id_ = Id{index, components_[index].generation};
    order_.push_back(c.id_);
    c.sequence_ = nextSequence_++;
}

// Call after parent_ has been changed, since the new parent decides whether the object belongs in
// roots_. Calling it again without a change leaves the list as it is.
void Engine::UpdateRootList(GameObject& object) {
    NoteStructureChange();
    bool isRoot = object.transform_.parent_ == nullptr;
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (isRoot && it == roots_.end()) roots_.push_back(&object);
    if (!isRoot && it != roots_.end()) {
        roots_.erase(it);
        object.persistent_ = false;  // a child follows its root
    }
}

// Drops only the cached finds whose type this component matches; other finds stay usable. A cache
// entry counts as fresh while its version equals structureVersion_, and 0 marks it stale.
void Engine::NoteComponentChange(Component& c) const {
    for (FindCache& f : findCache_)
        if (f.version == structureVersion_ && f.cast(&c)) f.version = 0;
}

void Engine::NoteSubtreeChange(GameObject& object) const {
    // If no cached find is fresh there is nothing to invalidate, and the walk over the whole
    // subtree is saved.
    auto anyKept = [this] {
        return std::any_of(findCache_.begin(), findCache_.end(),
                           [this](const FindCache& f) { return f.version == structureVersion_; });
    };
    if (!anyKept()) return;  // e.g. all through a tree being built
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) NoteComponentChange(*c);
        for (Transform* t : o->transform_.children_) stack.push_back(&t->gameObject());
    }
}

// Brings the callbacks in step with the component's enabled flag and its object's activity. It
// compares the wanted state with isOn_, so a repeated call with nothing changed calls neither
// OnEnable nor OnDisable.
void Engine::RefreshComponent(Component& c) {
    NoteComponentChange(c);
    if (c.destroyQueued_ || tearingDown_) return;
    GameObject& o = *c.owner_;
    bool objectActive = o.activeInHierarchy();
    if (objectActive && !c.awoken_) {
        // Set before the call, so a refresh triggered from inside Awake does not run Awake a
        // second time. isOn_ below is flipped ahead of its callbacks for the same reason.
        c.awoken_ = true;
        c.Awake();
        objectActive = o.activeInHierarchy();  // Awake may deactivate its own object
    }
    bool on = objectActive && c.enabled_ && !c.destroyQueued_;
    if (on && !c.isOn_) {
        c.isOn_ = true;
        ListForPhases(c);
        // A component waits in the start queue at most once, however often it is switched off and
        // on before its Start.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            // RunStarts takes only components enabled in an earlier frame: one enabled during
            // frame 10 starts at the beginning of frame 11.
            c.enableFrame_ = time_.frameCount;
            startQueue_.push_back(c.id_);
        }
        c.OnEnable();
    } else if (!on && c.isOn_) {
        c.isOn_ = false;
        c.OnDisable();
    }
    // Depends on the object, not on the component's own flag: disabling just the component leaves
    // its routines running, while deactivating the object ends them.
    if (!o.activeInHierarchy()) StopRoutines(c);
}

// Works from the top down: an object's own components are refreshed before any of its children, so
// a parent's Awake precedes its child's.
void Engine::RefreshActivation(GameObject& object) {
    NoteSubtreeChange(object);
    // Children are not visited either; FinishBuilding comes back for the whole tree.
    if (object.building_) return;
    // Snapshot: callbacks may add components or children.
    std::vector<Id> comps;
    for (auto& c : object.components_) comps.push_back(c->id_);
    for (Id id : comps)
        if (Component* c = ResolveComponent(id)) RefreshComponent(*c);
    std::vector<Id> children;
    for (Transform* t : object.transform_.children_) children.push_back(t->gameObject().id_);
    for (Id id : children)
        if (GameObject* child = Resolve(id)) RefreshActivation(*child);
}

namespace {
// Original Id to clone Id, filled while copying and read when references are remapped.
struct CloneMap {
    std::unordered_map<Id, Id> objects;
    std::unordered_map<Id, Id> components;
};
}  // namespace

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* root = CloneUnbuilt(original, parent);
    FinishBuilding(*root);
    return root;
}

// Works in two passes, because a component may refer to one that is copied later; only when the
// map is complete can every reference be looked up. The tree comes back still marked as building,
// so the caller must pass it to FinishBuilding.
GameObject* Engine::CloneUnbuilt(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<Component*> clones;
    // Copy the tree, held back from Awake until references are remapped.
    struct Builder {
        Engine& e;
        CloneMap& map;
        std::vector<Component*>& clones;
        // Creates the parent before its children, so each child can be attached to its copied
        // parent at once. Activity is copied as the object's own flag; no callback runs here.
        GameObject* Copy(const GameObject& src, Transform* parent) {
            GameObject* dst = e.NewObject(src.name_, parent, true);
            map.objects[src.id_] = dst->id_;
            dst->tag_ = src.tag_;
            dst->activeSelf_ = src.activeSelf_;
            dst->transform_.localPosition_ = src.transform_.localPosition_;
            dst->transform_.localRotation_ = src.transform_.localRotation_;
            dst->transform_.localScale_ = src.transform_.localScale_;
            dst->transform_.Touch();
            for (auto& c : src.components_) {
                // Looked up by the dynamic type, so a derived component needs a registration of
                // its own. Without one the copy simply lacks that component, and references to it
                // keep pointing at the original.
                const ComponentCloner* cl = FindCloner(std::type_index(typeid(*c)));
                if (!cl || !cl->clone) {
                    log::Error("Instantiate: component type '", typeid(*c).name(), "' on '",
                               src.name_, "' has no cloner; skipped");
                    continue;
                }
                Component* copy = dst->AddComponent(cl->clone(*c));
                map.components[c->id_] = copy->id_;
                clones.push_back(copy);
            }
            for (Transform* child : src.transform_.children_)
                Copy(child->gameObject(), &dst->transform_);
            return dst;
        }
    } builder{*this, map, clones};
    GameObject* root = builder.Copy(original, parent);
    for (Component* c : clones) {
        const ComponentCloner* cl = FindCloner(std::type_index(typeid(*c)));
        if (cl && cl->visitRefs)
            cl->visitRefs(
                *c,
                [](Id& id, void* ctx) {
                    auto& m = *static_cast<CloneMap*>(ctx);
                    // A reference into the copied tree moves to the matching copy; an Id found in
                    // neither map leads outside the tree and stays as it is. Example: a clone's
                    // reference to its own child follows the clone, one to a shared manager does
                    // not change.
                    if (auto o = m.objects.find(id); o != m.objects.end())
                        id = o->second;
                    else if (auto k = m.components.find(id); k != m.components.end())
                        id = k->second;
                },
                &map);
    }
    return root;
}

GameObject* Engine::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                Transform* parent) {
    // Placed before Awake runs, so components see their final pose.
    GameObject* copy = CloneUnbuilt(original, parent);
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    FinishBuilding(*copy);
    return copy;
}

// The object lives on until FlushDestroys at the end of the frame, though finds that saw its
// components go stale at once. Null and an already queued object are ignored.
void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyQueued_) return;
    if (delay > 0) {
        // The delay runs on scaled time and does not mark the object, so an earlier Destroy
        // without delay still takes effect. The entry is then harmless, as its Id no longer
        // resolves.
        delayedDestroys_.push_back({object->id_, time_.time + delay});
        return;
    }
    object->destroyQueued_ = true;
    NoteSubtreeChange(*object);
    destroyQueue_.push_back(object->id_);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    componentDestroyQueue_.push_back(component->id_);
}

// The mark goes on the root, whichever object is passed, because DestroySceneObjects looks at
// roots only. The whole tree therefore survives.
void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->transform_.root().gameObject().persistent_ = true;
}

// Ends the component's life but does not free its memory; that is left to the caller, which still
// holds it through the owner's list. OnDestroy is called only if Awake was.
void Engine::DestroyComponentNow(Component& c) {
    Id id = c.id_;
    if (c.isOn_) {
        c.isOn_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    c.destroyQueued_ = true;
    // Needed even after DestroyNow has invalidated the tree, since a find made inside OnDisable or
    // OnDestroy may have cached this component again.
    NoteComponentChange(c);
    StopRoutines(c);
    std::erase_if(timedCalls_, [&](const TimedCall& t) { return t.component == id; });
    // Cleared only after the callbacks, so Refs to the component still resolve inside them.
    // Generation 0 makes old Ids fail from here on.
    components_[id.index] = {nullptr, 0};
    freeComponents_.push_back(id.index);
    orderHasDead_ = true;
}

void Engine::DestroyNow(GameObject& object) {
    // Every find that sees a component at or below goes stale before any OnDisable runs.
    NoteSubtreeChange(object);
    DestroyTreeNow(object);
}

void Engine::DestroyTreeNow(GameObject& object) {
    // A Destroy call on this object from one of the callbacks below is then ignored. The loop over
    // children ends because FreeObject unlinks each child from its parent.
    object.destroyQueued_ = true;
    // Children first, newest first.
    while (!object.transform_.children_.empty())
        DestroyTreeNow(object.transform_.children_.back()->gameObject());
    for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it)
        if (ResolveComponent((*it)->id_)) DestroyComponentNow(**it);
    FreeObject(object);
}

// Its components are destroyed already (each made the finds that saw it stale).
void Engine::FreeObject(GameObject& object) {
    Id id = object.id_;
    if (Transform* p = object.transform_.parent_)
        std::erase(p->children_, &object.transform_);
    else
        std::erase(roots_, &object);
    objects_[id.index].generation = 0;
    // The slot is emptied before the object is deleted, so its Id is already dead while
    // destructors run. Holding the object in a local also keeps it clear of any growth of
    // objects_.
    std::unique_ptr<GameObject> dead = std::move(objects_[id.index].object);
    freeObjects_.push_back(id.index);
    dead.reset();
}

// Repeats until both queues are empty, because OnDisable and OnDestroy may queue more. Each round
// swaps the queue into a local first, so those additions do not disturb the loop.
void Engine::FlushDestroys() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Id> comps;
        comps.swap(componentDestroyQueue_);
        for (Id id : comps)
            if (Component* c = ResolveComponent(id)) {
                // The pointer stays usable after this call, since the owner's list still holds the
                // component; erasing it from that list is what frees it.
                DestroyComponentNow(*c);
                auto& list = c->owner_->components_;
                auto it =
                    std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);
            }
        std::vector<Id> objs;
        objs.swap(destroyQueue_);
        for (Id id : objs)
            if (GameObject* o = Resolve(id)) DestroyNow(*o);
    }
    CompactOrder();
}

// DestroyComponentNow only raises the flag, so a single pass here removes all dead entries,
// however many there were, and costs nothing when none died.
void Engine::CompactOrder() {
    if (!orderHasDead_) return;
    orderHasDead_ = false;
    auto dead = [&](Id id) { return ResolveComponent(id) == nullptr; };
    std::erase_if(order_, dead);
    std::erase_if(startQueue_, dead);
    for (PhaseList* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_})
        std::erase_if(list->entries, [&](const PhaseEntry& e) { return dead(e.id); });
}

void Engine::DestroySceneObjects() {
    // Ids are collected first because destroying one root changes roots_, and its callbacks may
    // remove others. The newest roots go first.
    std::vector<Id> doomed;
    for (GameObject* r : roots_)
        if (!r->persistent_) doomed.push_back(r->id_);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        if (GameObject* o = Resolve(*it)) DestroyNow(*o);
    FlushDestroys();
}

// ---------------------------------------------------------------- find

GameObject* Engine::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    // The visitor's result tells whether to go on, so the walk stops at the first match; the
    // variant that collects all matches returns true throughout.
    ForEachObject(false, [&](GameObject& o) {
        if (o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachObject(false, [&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
        return true;
    });
    return out;
}

GameObject* Engine::Find(const std::string& name) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& o) {
        if (o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// Null for a type that was never registered; CloneUnbuilt then reports the component and leaves it
// out.
const ComponentCloner* Engine::FindCloner(std::type_index type) {
    auto it = cloners_.find(type);
    return it == cloners_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- systems

void Engine::AddSystem(EngineSystem* system) {
    // Held as a plain pointer and not owned, so a system must be removed before it dies. The
    // stable sort keeps systems of equal Order() in the sequence they were added.
    systems_.push_back(system);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

void Engine::BroadcastApplicationQuit() {
    // Goes over a copy of the Ids, as handlers may create or destroy components. Disabled
    // components are told as well, since isOn_ is not consulted.
    for (Id id : std::vector<Id>(order_))
        if (Component* c = ResolveComponent(id)) c->OnApplicationQuit();
}

void Engine::BroadcastApplicationPause(bool paused) {
    for (Id id : std::vector<Id>(order_))
        if (Component* c = ResolveComponent(id)) c->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- frame

void Engine::Tick(float realDelta) {
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    // The clamp comes before the scale and affects game time only. With a maximum of 0.1 and a
    // scale of 0.5, a stall of 0.5 s gives a deltaTime of 0.05, while unscaledDeltaTime remains
    // 0.5.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    // Must precede Poll, which would otherwise lose this frame's presses to the reset. Systems see
    // the input next, before any component does.
    input_.BeginFrame();
    if (inputSource_) inputSource_->Poll(input_);
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->OnInput(input_);

    queue_->Drain();
    // Starts come before the fixed steps, so a new scene's colliders exist before physics steps
    // it, however long the first frame is.
    RunStarts();
    RunFixedSteps();
    // Timed calls and routines run between Update and LateUpdate, so LateUpdate sees what all
    // three have done this frame.
    RunUpdates(&Component::Update);
    RunTimedCalls();
    RunRoutines();
    RunUpdates(&Component::LateUpdate);
    scenes_.AdvanceAsync();
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->OnRender();

    // Erasing moves the next entry into position i, so i advances only when nothing was removed.
    // Objects queued here die in the flush below, in this same frame.
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= t.time) {
            Destroy(Resolve(delayedDestroys_[i].object));
            delayedDestroys_.erase(delayedDestroys_.begin() + long(i));
        } else {
            ++i;
        }
    }
    FlushDestroys();
    // Comes after the flush, so objects destroyed this frame are gone before a scene switch
    // begins.
    scenes_.SwitchIfRequested();
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->OnEndFrame();
}

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    // Time short of a full step carries over to later frames. With a step of 0.25 and a delta of
    // 0.625 two steps run and 0.125 remains.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // The second test matters for a step of zero, which would otherwise never use up the
    // accumulator.
    while (fixedAccumulator_ >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        if (steps == t.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop the excess rather than spiral
            break;
        }
        ++steps;
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        // While set, Time::deltaTime() and Time::time() report the fixed clock, both in
        // FixedUpdate and in the systems' step that follows it.
        t.inFixedStep = true;
        RunUpdates(&Component::FixedUpdate);
        for (EngineSystem* s : std::vector<EngineSystem*>(systems_))
            s->OnFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
}

void Engine::RunStarts() {
    std::vector<Id> ready;
    std::vector<Id> later;
    for (Id id : startQueue_) {
        Component* c = ResolveComponent(id);
        if (!c || c->started_) continue;
        if (c->enableFrame_ >= time_.frameCount)
            later.push_back(id);  // enabled this frame
        else
            ready.push_back(id);
    }
    // Replaced before any Start is called, so components enabled by a Start join the new queue and
    // wait for the next frame.
    startQueue_ = std::move(later);
    for (Id id : ready) {
        Component* c = ResolveComponent(id);
        // Checked again, because an earlier Start in this loop may have destroyed or queued this
        // component.
        if (!c || c->started_ || c->destroyQueued_) continue;
        if (!c->isOn_) {  // disabled before it started: start on its next enabling
            // Clearing the flag lets RefreshComponent queue it again; left set, the component
            // would never start.
            c->startQueued_ = false;
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

Engine::PhaseList& Engine::ListOf(void (Component::*phase)()) {
    if (phase == &Component::Update) return updateList_;
    if (phase == &Component::LateUpdate) return lateUpdateList_;
    return fixedUpdateList_;
}

// Adds the component to the phases it is neither listed in nor known to ignore. With idle bits 1
// and listed bits 2 the union is 3, so only the fixed-update list, bit 4, takes it.
void Engine::ListForPhases(Component& c) {
    for (PhaseList* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_}) {
        if ((c.idlePhases_ | c.listedPhases_) & list->bit) continue;
        c.listedPhases_ |= list->bit;
        auto& entries = list->entries;
        // Entries are sorted by creation sequence, so a component enabled again returns to its old
        // place instead of the end.
        auto at = std::lower_bound(
            entries.begin(), entries.end(), c.sequence_,
            [](const PhaseEntry& e, std::uint64_t sequence) { return e.sequence < sequence; });
        // Inserted before the entry being called: that phase goes on from the same component.
        if (size_t(at - entries.begin()) <= list->running && list->running != SIZE_MAX)
            ++list->running;
        entries.insert(at, PhaseEntry{c.sequence_, c.id_});
    }
}

void Engine::RunUpdates(void (Component::*phase)()) {
    PhaseList& list = ListOf(phase);
    // Components made during the phase wait for the next frame; those enabled again during it
    // are called when their place comes, as in creation order.
    const std::uint64_t madeBefore = nextSequence_;
    bool leaving = false;
    // The position is a member so that ListForPhases can shift it when it inserts during the
    // phase; SIZE_MAX means no phase is running. The size is read anew each round for the same
    // reason.
    for (list.running = 0; list.running < list.entries.size(); ++list.running) {
        // Copied, because the call below may insert entries and reallocate the list.
        const PhaseEntry e = list.entries[list.running];
        // The list is sorted by sequence, so everything after this entry is new as well.
        if (e.sequence >= madeBefore) break;
        Component* c = ResolveComponent(e.id);
        if (!c || !c->isOn_) {
            leaving = true;
            continue;
        }
        // Not started yet means it keeps its entry and is merely passed over this time.
        if (!c->started_ || c->destroyQueued_) continue;
        (c->*phase)();
        // The base class versions set the idle bit, so a type without its own override is called
        // once and then dropped. An override that calls the base version would drop out too. The
        // Id is resolved first, as the call may have destroyed the component.
        leaving |= ResolveComponent(e.id) == c && (c->idlePhases_ & list.bit) != 0;
    }
    list.running = SIZE_MAX;
    if (!leaving) return;
    // Removal waits until the loop is over, so positions stay valid during it. The state is read
    // afresh: a component switched off and on again meanwhile keeps its entry.
    std::erase_if(list.entries, [&](const PhaseEntry& e) {
        Component* c = ResolveComponent(e.id);
        if (c && c->isOn_ && !(c->idlePhases_ & list.bit)) return false;
        // Without this, ListForPhases would take the component for listed and never add it again.
        if (c) c->listedPhases_ &= static_cast<unsigned char>(~list.bit);
        return true;
    });
}

void Engine::RunTimedCalls() {
    // Calls scheduled during this pass (or this frame) wait for a later frame.
    std::vector<TimedCall> due;
    // Due calls are gathered first and run afterwards, so callbacks can schedule or cancel without
    // disturbing this loop.
    for (size_t i = 0; i < timedCalls_.size();) {
        TimedCall& tc = timedCalls_[i];
        if (!ResolveComponent(tc.component)) {
            timedCalls_.erase(timedCalls_.begin() + long(i));
            continue;
        }
        if (tc.scheduledFrame < time_.frameCount && tc.due <= time_.time) {
            due.push_back(tc);
            // The copy in due keeps the old time for sorting. A repeating call fires at most once
            // a frame: with due 1.0, repeat 0.1 and time 1.35 it runs once, moves to 1.1 and
            // catches up over the next frames. Invoke passes -1, which ends here as a single call.
            if (tc.repeat > 0) {
                tc.due += tc.repeat;
                ++i;
            } else {
                timedCalls_.erase(timedCalls_.begin() + long(i));
            }
            continue;
        }
        ++i;
    }
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due < b.due; });
    // Resolved again, since an earlier call may have destroyed the target. The stored bytes are
    // what the lambda in InvokeRepeating reads back as a member pointer.
    for (TimedCall& tc : due)
        if (Component* c = ResolveComponent(tc.component)) tc.call(*c, tc.method.data());
}

void Engine::RunRoutines() {
    // Routines started during this pass land beyond n; StartRoutine has already run their first
    // stretch.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& r = routines_[i];
        if (r.dead) continue;
        Component* c = ResolveComponent(r.component);
        if (!c || !c->owner_->activeInHierarchy()) {
            r.dead = true;
            continue;
        }
        RoutineWait& w = r.handle.promise().wait;
        // A routine that suspended in this frame, for instance one started in Update, is not
        // resumed again before the next frame.
        if (w.suspendFrame >= time_.frameCount) continue;
        // A wait of any other kind is over as soon as a new frame has come.
        bool ready = true;
        if (w.kind == RoutineWait::Kind::Scaled) ready = time_.time >= w.until;
        if (w.kind == RoutineWait::Kind::Realtime) ready = time_.unscaledTime >= w.until;
        if (ready) ResumeRoutine(routines_[i]);
    }
    // Entries are only marked dead during the loop and swept here, so indices hold. A frame that
    // is running is left alone, as a coroutine must not be destroyed from within itself.
    for (auto& r : routines_)
        if (r.dead && r.handle && !r.running) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead && !r.handle; });
}

void Engine::ResumeRoutine(RoutineEntry& entry) {
    // Id and handle are copied, because the entry reference may dangle once the routine has run.
    RoutineId id = entry.id;
    Routine::Handle h = entry.handle;
    entry.running = true;
    h.resume();
    // The routine may have started others (reallocating routines_): find it again.
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id; });
    if (it == routines_.end()) return;
    it->running = false;
    // An exception stored in the promise is logged and ends this routine only; it does not reach
    // the frame loop.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            log::Error("Routine failed: ", e.what());
        } catch (...) {
            log::Error("Routine failed with an unknown exception");
        }
        it->dead = true;
    }
    if (h.done()) it->dead = true;
    // Also covers a routine that was stopped while running: StopRoutine only marks it, and its
    // frame is destroyed here, once control is back.
    if (it->dead) {
        h.destroy();
        it->handle = {};
    }
}

RoutineId Engine::StartRoutine(Component& c, Routine routine) {
    // Release hands over the frame, so each path from here must either store the handle or destroy
    // it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineId id{++lastRoutineId_};
    if (!c.owner_->activeInHierarchy() || c.destroyQueued_) {
        log::Warn("StartRoutine: '", c.owner_->name(), "' is inactive; the routine does not run");
        h.destroy();
        return {};
    }
    routines_.push_back({id, c.id_, h});
    // Runs the routine at once up to its first suspension, before the caller gets the id. A short
    // routine may already be finished by then, and stopping its id does nothing.
    ResumeRoutine(routines_.back());
    return id;
}

// Leaves the entry in the list for RunRoutines to sweep, which lets StopRoutines call this while
// looping over the same list. An unknown id is ignored.
void Engine::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) {
            r.dead = true;
            if (!r.running && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        }
}

void Engine::StopRoutines(const Component& c) {
    for (auto& r : routines_)
        if (r.component == c.id_) StopRoutine(r.id);
}

// ---------------------------------------------------------------- time, input

namespace Time {
// Inside a fixed step this gives the step length, so the same movement code works in Update and
// FixedUpdate.
float deltaTime() {
    TimeState& t = Engine::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return Engine::Current().time().fixedDeltaTime;
}
float time() {
    TimeState& t = Engine::Current().time();
    return float(t.inFixedStep ? t.fixedTime : t.time);
}
float unscaledTime() {
    return float(Engine::Current().time().unscaledTime);
}
// The sum of the deltas given to Tick, so it does not advance within a frame.
float realtimeSinceStartup() {
    return float(Engine::Current().time().unscaledTime);
}
float timeScale() {
    return Engine::Current().time().timeScale;
}
void SetTimeScale(float scale) {
    // Negative scales become 0, which freezes game time, timed calls and scaled waits, while
    // unscaled time and Realtime waits go on.
    Engine::Current().time().timeScale = std::max(0.0f, scale);
}
long frameCount() {
    return Engine::Current().time().frameCount;
}
}  // namespace Time

namespace detail {
void SuspendFor(RoutineWait& wait, RoutineWait::Kind kind, double seconds) {
    TimeState& t = Engine::Current().time();
    wait.kind = kind;
    wait.suspendFrame = t.frameCount;
    // Turns a duration into a point on the chosen clock: a wait of 1.5 begun at 12.0 ends in the
    // first later frame whose time has reached 13.5. Other kinds ignore the value.
    wait.until = kind == RoutineWait::Kind::Realtime ? t.unscaledTime + seconds : t.time + seconds;
}
}  // namespace detail

void InputState::BeginFrame() {
    // Only the per-frame marks are cleared; held and the pointer position last until an event
    // changes them.
    pressedThisFrame = releasedThisFrame = backPressedThisFrame = false;
    events.clear();
}

// A press and release within one frame set both marks and leave held false, so a quick tap is
// still seen. The events list keeps their order.
void InputState::Apply(const PointerEvent& e) {
    pointer = e.position;
    if (e.kind == PointerEvent::Kind::Down) {
        held = true;
        pressedThisFrame = true;
    } else if (e.kind == PointerEvent::Kind::Up) {
        held = false;
        releasedThisFrame = true;
    }
    events.push_back(e);
}

namespace Input {
glm::vec2 pointerPosition() {
    return Engine::Current().input().pointer;
}
bool GetPointer() {
    return Engine::Current().input().held;
}
bool GetPointerDown() {
    return Engine::Current().input().pressedThisFrame;
}
bool GetPointerUp() {
    return Engine::Current().input().releasedThisFrame;
}
bool GetBackKeyDown() {
    return Engine::Current().input().backPressedThisFrame;
}
}  // namespace Input

namespace Screen {
int width() {
    return Engine::Current().input().screenSize.x;
}
int height() {
    return Engine::Current().input().screenSize.y;
}
}  // namespace Screen

}  // namespace dd
