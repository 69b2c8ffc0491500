#pragma once
// The persistent key-value store: int, float and string values under string keys, kept in one
// SQLite file (normally <data dir>/prefs.sqlite, see data_dir.h).
//
// Durability: every Set/Delete is its own transaction and is on disk when the call returns
// (synchronous=FULL; the journal: store_journal.h), so a value survives a killed process or a
// power cut that comes after the call. Apply writes a PrefBatch of changes to several keys as one
// transaction: all of them or none reach the file. The kill tests aim kills at writes through
// kill_hook.h.
//
// Bad data never crashes and never throws:
// - a file that is not a database, has corrupt pages, cannot be read or holds another schema is
//   renamed to "<file>.damaged-<UTC time>" (with its -wal and -shm), kept, and a fresh store is
//   started in its place, with one error line in the log naming both files;
// - a Get on a key stored with another type, or whose stored value cannot be read as its type,
//   returns the default and logs one warning line.
//
// Unwritable surroundings never lose a session's progress:
// - a healthy file that cannot be written (read-only directory or mount, another user's file) is
//   opened read-only, with one warning line; its values are read as usual;
// - a Set or Delete that cannot reach the file (read-only, disk full, I/O error) logs a line and
//   returns false, and the store keeps the new value in memory: Gets and HasKey see it for as
//   long as the store is open, so the game stays consistent even though nothing is saved.
//
// Threads: main thread only. A store must not be carried across fork(); open it in the child.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/pref_batch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dd {

class PrefStore {
public:
    // Opens or creates the store at `file`, creating missing parent directories. A damaged file
    // is moved aside as described above. Returns nullptr only when no store can be had at all
    // (the directory cannot be created or written, the file is locked by another process, out of
    // memory); the reason is logged, and the existing file, if any, is left untouched.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);

    // Closes the file. If this store is PlayerPrefs' current store, PlayerPrefs is detached
    // from it first (it falls back to its in-memory map).
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Gets return the stored value, or `defaultValue` when the key is absent, holds another type
    // or holds a value that cannot be read (the last two log a line).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Sets store the value under the key, replacing any value of any type. Keys and strings may
    // hold any bytes, including NUL. Floats are kept exactly, NaN and infinities included.
    // Returns true once the value is durable; false (with a log line) when the write failed,
    // in which case the file keeps the previous value and this store remembers the new one
    // until it is closed.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    // Remove one key (absent keys are fine) or every key. Durable on return, as the Sets.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Makes every change of `batch` in one transaction. Returns true once all are durable; false
    // (with one log line naming the keys) when the transaction failed, in which case the file
    // keeps none of them and this store remembers all of them until it is closed.
    bool Apply(const PrefBatch& batch);

    // The file this store was opened on.
    const std::filesystem::path& File() const { return file_; }
    // True when the file was opened read-only: every change stays in memory.
    bool ReadOnly() const { return readOnly_; }

    struct Session;  // internal: the changes the file did not take

private:
    struct Statements;
    PrefStore(std::filesystem::path file, sqlite3* db, std::unique_ptr<Statements> statements,
              bool readOnly);
    int Run(std::string_view key, const PrefBatch::Value& value);
    bool Change(std::string_view key, PrefBatch::Value value);
    bool DeleteAllRows();
    void LogFailure(std::string_view what, std::string_view target) const;
    bool Remember(std::string_view key, PrefBatch::Value value, bool written);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;  // owned
    std::unique_ptr<Statements> statements_;
    bool readOnly_ = false;
    std::unique_ptr<Session> session_;  // changes the file did not take
};

}  // namespace dd
