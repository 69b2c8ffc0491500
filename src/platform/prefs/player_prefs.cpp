/*
 * Sends each preference call to the current PrefStore, or to a map in memory when none is set.
 * Both the store pointer and the map sit in one State, reached through Current(), which also
 * registers that state to be kept per engine. The choice is made afresh on every call, so SetStore
 * takes effect at once and leaves the map's entries as they were.
 */
#include "platform/prefs/player_prefs.h"

#include <map>
#include <string>
#include <variant>

#include "platform/core/engine_local.h"
#include "platform/prefs/pref_batch.h"
#include "platform/prefs/pref_log.h"
#include "platform/prefs/pref_store.h"

namespace dd {
namespace {

using Value = std::variant<int, float, std::string>;

// Index order matches Value's alternatives.
constexpr const char* kTypeNames[] = {"int", "float", "string"};

struct State {
    PrefStore* store = nullptr;  // not owned
    // std::less<> lets find and contains take a string_view key without building a std::string for
    // each lookup.
    std::map<std::string, Value, std::less<>> memory;
};

// An engine of its own state (a proof beside the game) has its own store and memory: none and
// empty, so it reads and writes nothing of the player's.
State& Current() {
    static State state;
    // A static's initializer runs once, so repeated calls to Current() register the state a single
    // time, after `state` itself is built.
    static const bool kept = KeepPerEngine(state);
    (void)kept;
    return state;
}
// Kept from the start, before any engine of its own can exist.
[[maybe_unused]] const bool prefsStateKept = (Current(), true);

// No conversion between types: a key holding int 3 read as float logs "int" against "float" and
// returns the default, not 3.0.
template <class T>
T GetFromMemory(std::string_view key, T defaultValue) {
    auto& memory = Current().memory;
    auto it = memory.find(key);
    if (it == memory.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    prefs_detail::LogTypeMismatch(key, kTypeNames[it->second.index()],
                                  kTypeNames[Value(std::in_place_type<T>).index()]);
    return defaultValue;
}

void SetInMemory(std::string_view key, Value value) {
    auto& memory = Current().memory;
    auto it = memory.find(key);
    if (it == memory.end()) {
        memory.emplace(std::string(key), std::move(value));
    } else {
        // Assigning the whole variant replaces the type too, so a key that held an int can become
        // a string.
        it->second = std::move(value);
    }
}

}  // namespace

void PlayerPrefs::SetStore(PrefStore* store) {
    Current().store = store;
}
PrefStore* PlayerPrefs::GetStore() {
    return Current().store;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    if (PrefStore* store = Current().store) return store->GetInt(key, defaultValue);
    return GetFromMemory(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    if (PrefStore* store = Current().store) return store->GetFloat(key, defaultValue);
    return GetFromMemory(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (PrefStore* store = Current().store) return store->GetString(key, defaultValue);
    // The default becomes a std::string so that T is deduced as a type Value can hold; string_view
    // is not one.
    return GetFromMemory(key, std::string(defaultValue));
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (PrefStore* store = Current().store) {
        store->SetInt(key, value);
    } else {
        SetInMemory(key, value);
    }
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (PrefStore* store = Current().store) {
        store->SetFloat(key, value);
    } else {
        SetInMemory(key, value);
    }
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (PrefStore* store = Current().store) {
        store->SetString(key, value);
    } else {
        SetInMemory(key, std::string(value));
    }
}

bool PlayerPrefs::Apply(const PrefBatch& batch) {
    if (PrefStore* store = Current().store) return store->Apply(batch);
    // A change holding none of the three value types is a removal. DeleteKey looks for the store
    // again, finds none and so erases from the map.
    for (const auto& [key, value] : batch.Changes()) {
        if (const int* i = std::get_if<int>(&value))
            SetInMemory(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            SetInMemory(key, *f);
        else if (const std::string* text = std::get_if<std::string>(&value))
            SetInMemory(key, *text);
        else
            DeleteKey(key);
    }
    return true;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    if (PrefStore* store = Current().store) return store->HasKey(key);
    return Current().memory.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (PrefStore* store = Current().store) {
        store->DeleteKey(key);
        return;
    }
    auto& memory = Current().memory;
    // Erases through the iterator because std::map::erase takes a string_view key only from C++23
    // on.
    if (auto it = memory.find(key); it != memory.end()) memory.erase(it);
}

void PlayerPrefs::DeleteAll() {
    if (PrefStore* store = Current().store) {
        store->DeleteAll();
    } else {
        Current().memory.clear();
    }
}

void PlayerPrefs::Save() {}

}  // namespace dd
