#pragma once
// PlayerPrefs: the global preference calls for game code, over the app's current PrefStore.
//
// The app opens the store at start-up and makes it current with SetStore; from then on every
// call goes straight to it (see pref_store.h for durability and bad-data behaviour).
//
// With no store set, nothing touches the disk: gets return their defaults, and sets are kept in
// an in-memory map that the gets then read, with the same typing rules as the store (a key holds
// one type; a get of another type returns the default and logs a line). Tests use this to run
// game code without a file. The map lives until DeleteAll or the end of the process and is
// neither copied into a store set later nor cleared by SetStore.
//
// Threads: main thread only, like everything that uses it.
#include <string>
#include <string_view>

namespace dd {

class PrefBatch;
class PrefStore;

class PlayerPrefs {
public:
    // Makes `store` current; nullptr goes back to the in-memory map. The store stays owned by
    // the caller and is not closed here. Destroying the current store detaches it by itself.
    static void SetStore(PrefStore* store);
    // The current store, or nullptr when the in-memory map is in use.
    static PrefStore* GetStore();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // Each set replaces the key's value, whatever its type, and is durable on return when a
    // store is current (a failed write is logged by the store).
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // Makes every change of `batch` together: one transaction in the store (pref_batch.h).
    // Returns false when the store could not write it (it then keeps the changes for the session).
    static bool Apply(const PrefBatch& batch);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Every set is already durable, so there is nothing left to write: Save does nothing. It is
    // here for game code that saves at the usual moments (scene change, going to background).
    static void Save();
};

}  // namespace dd
