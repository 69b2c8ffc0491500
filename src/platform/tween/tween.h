#pragma once
// Tweens: a position, scale or plain number driven from one value to another over time, bound to a
// scene object.
//
//   MoveFrom / MoveTo     the object's position (world space, or local with Space::Self)
//   ScaleFrom / ScaleTo   its local scale
//   ValueTo               a float handed to your callback each frame
//
//   // slide a panel in from 1000 units above its rest, 0.4 s, springing
//   dd::MoveFrom(*panel, {.y = 1000},
//                {.time = 0.4f, .ease = dd::EaseType::spring, .space = dd::Space::Self});
//   // fade in over one real second, also while the game is paused
//   dd::ValueTo(*this, 0, 1, [this](float a) { SetAlpha(a); },
//               {.time = 1, .ignoreTimeScale = true});
//
// Rules every tween follows:
// - It is bound to its object through a checked handle: once the object is destroyed the tween
//   dies silently (no more callbacks, no completion). A tween may also be bound to a component
//   (TweenOptions::owner, or the ValueTo overload taking a component), and then dies with that
//   component too: bind the component whose members your callbacks call.
// - One tween per kind per object: a new move (scale, value) tween on an object replaces the move
//   (scale, value) tween running on it, which stops where it is without completing. Tweens of
//   different kinds run side by side.
// - Only the named axes move: MoveTo(obj, {.x = 5}) leaves y and z to whoever else sets them.
// - "From" tweens put the object at the from values at once, wait there through the delay, then
//   travel to where the object was when the call was made. "To" tweens start from wherever the
//   object is when their delay is over.
// - Tweens run whether the object is active or not (a panel hidden mid-motion still ends at its
//   rest pose); stop them yourself when that matters.
// - Progress follows the game clock (scaled time: time scale 0 freezes them) unless
//   ignoreTimeScale, which follows the real clock. A tween made during a frame takes its first step
//   in that frame's render phase, at progress 0 (one made by a tween callback, in the next
//   frame's). Negative delays count as 0.
//
// Tweens are stepped once per frame by the TweenRunner engine service, after all LateUpdates and
// before drawing. Main thread only. Calls are allowed inside tween callbacks (starting, replacing
// and stopping tweens, destroying objects).
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/tween/ease.h"

namespace dd {

class GameObject;

enum class LoopType {
    none,      // run once
    loop,      // run again from the start
    pingPong,  // run back, then forth again; each way takes `time`
};
std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> LoopTypeFromName(std::string_view name);  // "none", "loop", "pingPong"

enum class TweenKind { Move, Scale, Value };

// Which axes a move or scale tween drives, and their values. Unnamed axes are left alone.
struct Axes {
    std::optional<float> x{}, y{}, z{};
    static Axes All(glm::vec3 v) { return {v.x, v.y, v.z}; }
};

// How a tween runs. Plain data, copied by the call.
struct TweenOptions {
    float time = 1.0f;   // seconds for one run (one way of a ping-pong); <= 0 jumps to the end
    float delay = 0.0f;  // seconds before it starts
    EaseType ease = EaseType::easeOutExpo;
    LoopType loop = LoopType::none;
    // Runs when looping (ping-pong: ways): <= 0 forever. A finite ping-pong ends at the target
    // after an odd count and back at the start after an even one.
    int loopCount = -1;
    Space space = Space::World;          // move tweens only; Space::Self drives the local position
    bool ignoreTimeScale = false;        // follow the real clock, not the game clock
    std::function<void()> onComplete{};  // once, when a non-looping or finite tween ends
    Ref<Component> owner{};              // when set, the tween also dies with this component
};

// Identifies one tween; null (0) when nothing was started. Stays unique, never reused.
struct TweenId {
    uint64_t value = 0;
    bool IsNull() const { return value == 0; }
    friend bool operator==(TweenId, TweenId) = default;
};

TweenId MoveFrom(GameObject& object, Axes from, const TweenOptions& options = {});
TweenId MoveTo(GameObject& object, Axes to, const TweenOptions& options = {});
inline TweenId MoveTo(GameObject& object, glm::vec3 to, const TweenOptions& options = {}) {
    return MoveTo(object, Axes::All(to), options);
}
TweenId ScaleFrom(GameObject& object, Axes from, const TweenOptions& options = {});
TweenId ScaleTo(GameObject& object, Axes to, const TweenOptions& options = {});
inline TweenId ScaleTo(GameObject& object, glm::vec3 to, const TweenOptions& options = {}) {
    return ScaleTo(object, Axes::All(to), options);
}
// Calls onUpdate(value) every frame once the delay is over, `from` to `to` along the ease, ending
// with exactly `to`. The callback is kept until the tween ends.
TweenId ValueTo(GameObject& object, float from, float to, std::function<void(float)> onUpdate,
                const TweenOptions& options = {});
// The same, bound to `owner`'s object and to `owner` itself.
TweenId ValueTo(Component& owner, float from, float to, std::function<void(float)> onUpdate,
                TweenOptions options = {});

// Stop without completing: the value stays where it is and onComplete is not called.
void StopTween(TweenId id);
void StopTween(GameObject& object, TweenKind kind);  // the running tween of that kind, if any
void StopTweens(GameObject& object);                 // all of the object's tweens

bool IsTweening(TweenId id);
bool IsTweening(const GameObject& object);
bool IsTweening(const GameObject& object, TweenKind kind);

}  // namespace dd
