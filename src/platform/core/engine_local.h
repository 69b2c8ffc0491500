#pragma once
// Process-wide variables that belong to the engine in use: a singleton's slot, a static event,
// a page's "the one open" handle, the shared random generator, the preferences' store.
//
// Most engines share them: the program runs one game. An engine made with Engine::OwnState (a
// level proved by the bot while the player plays) gets fresh ones instead: while it is current
// every kept variable holds its own value, and the moment it stops being current (Suspend, or its
// end) the values of the engine before it are back, untouched. A variable not kept here is shared.
#include <memory>
#include <utility>
#include <vector>

namespace dd {

namespace engine_local {
struct Kept {
    void* variable;
    std::shared_ptr<void> (*fresh)(const void* value);  // a copy of `value` on the heap
    void (*swap)(void* a, void* b);
    std::shared_ptr<void> freshValue;  // what an engine of its own starts with
};
void Keep(Kept kept);

// The values an engine of its own holds while another is current, or the other's while it is.
class Stash {
public:
    // Exchanges every kept variable with this stash's copy of it; a variable kept since the
    // stash was last used gets its fresh value.
    void Exchange();

private:
    std::vector<std::shared_ptr<void>> values_;
};
}  // namespace engine_local

// Keeps `variable` per engine; an engine of its own starts with `fresh`. Returns true, so a
// function-local static can be kept on its first use:
//     static const bool kept = KeepPerEngine(pages);
// Keep a variable before anything changes it (a static initialiser, or its first use).
template <class T>
bool KeepPerEngine(T& variable, T fresh = T{}) {
    engine_local::Keep({&variable,
                        [](const void* v) -> std::shared_ptr<void> {
                            return std::make_shared<T>(*static_cast<const T*>(v));
                        },
                        [](void* a, void* b) {
                            using std::swap;
                            swap(*static_cast<T*>(a), *static_cast<T*>(b));
                        },
                        std::make_shared<T>(std::move(fresh))});
    return true;
}

}  // namespace dd
