/*
 * Turns the public tween calls into work for an engine's TweenRunner service. The starting
 * functions pack their arguments into a TweenRunner::Def and reach the runner through the object's
 * own engine. Stops and queries look the service up instead, and do nothing or answer false when
 * there is none. No tween state is kept here.
 */
#include "platform/tween/tween.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/tween/tween_runner.h"

namespace dd {
namespace {

TweenRunner& RunnerOf(GameObject& object) {
    return object.engine().Service<TweenRunner>();
}

// Queries and stops never create the service.
TweenRunner* FindRunner(const GameObject& object) {
    return object.engine().FindService<TweenRunner>();
}
// An id leads to no object, so calls by id go to the current engine. Null when there is no engine
// or no service in it.
TweenRunner* FindCurrentRunner() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<TweenRunner>() : nullptr;
}

TweenId StartOn(GameObject& object, TweenKind kind, bool from, Axes values,
                const TweenOptions& options) {
    TweenRunner::Def def;
    def.kind = kind;
    def.from = from;
    def.values = values;
    def.options = options;
    return RunnerOf(object).Start(object, std::move(def));
}

// Indexed by LoopType's value in both directions, so the order must match the enum: pingPong is 2
// and sits at index 2.
constexpr std::array<std::string_view, 3> kLoopNames{"none", "loop", "pingPong"};

}  // namespace

std::string_view LoopTypeName(LoopType type) {
    // A negative value becomes a huge index, so this one bound covers both ends and falls back to
    // "none".
    size_t i = size_t(type);
    return i < kLoopNames.size() ? kLoopNames[i] : kLoopNames[0];
}

std::optional<LoopType> LoopTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kLoopNames.size(); ++i)
        if (kLoopNames[i] == name) return LoopType(i);
    return std::nullopt;
}

TweenId MoveFrom(GameObject& object, Axes from, const TweenOptions& options) {
    return StartOn(object, TweenKind::Move, true, from, options);
}
TweenId MoveTo(GameObject& object, Axes to, const TweenOptions& options) {
    return StartOn(object, TweenKind::Move, false, to, options);
}
TweenId ScaleFrom(GameObject& object, Axes from, const TweenOptions& options) {
    return StartOn(object, TweenKind::Scale, true, from, options);
}
TweenId ScaleTo(GameObject& object, Axes to, const TweenOptions& options) {
    return StartOn(object, TweenKind::Scale, false, to, options);
}

TweenId ValueTo(GameObject& object, float from, float to, std::function<void(float)> onUpdate,
                const TweenOptions& options) {
    TweenRunner::Def def;
    def.kind = TweenKind::Value;
    // The runner handles a number as the x axis of a vector: the target goes in x, the start in
    // valueFrom.
    def.values.x = to;
    def.valueFrom = from;
    def.onUpdate = std::move(onUpdate);
    def.options = options;
    return RunnerOf(object).Start(object, std::move(def));
}

TweenId ValueTo(Component& owner, float from, float to, std::function<void(float)> onUpdate,
                TweenOptions options) {
    // options is a copy, so the caller's own is untouched; an owner already set in it is replaced.
    options.owner = &owner;
    return ValueTo(owner.gameObject(), from, to, std::move(onUpdate), options);
}

void StopTween(TweenId id) {
    if (TweenRunner* r = FindCurrentRunner()) r->Stop(id);
}
void StopTween(GameObject& object, TweenKind kind) {
    if (TweenRunner* r = FindRunner(object)) r->Stop(object.id(), kind);
}
void StopTweens(GameObject& object) {
    if (TweenRunner* r = FindRunner(object)) r->StopAll(object.id());
}

// A tween still waiting out its delay counts as running.
bool IsTweening(TweenId id) {
    TweenRunner* r = FindCurrentRunner();
    return r && r->IsRunning(id);
}
bool IsTweening(const GameObject& object) {
    TweenRunner* r = FindRunner(object);
    return r && r->IsRunning(object.id());
}
bool IsTweening(const GameObject& object, TweenKind kind) {
    TweenRunner* r = FindRunner(object);
    return r && r->IsRunning(object.id(), kind);
}

}  // namespace dd
