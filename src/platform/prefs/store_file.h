#pragma once
// Internal: opening the preference file, checking it, and moving a damaged one aside.
#include <filesystem>

struct sqlite3;

namespace dd::prefs_detail {

// The one table of the store, exactly as SQLite keeps it in sqlite_master.
inline constexpr const char* kPrefsTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL)";

// Returns an open connection on `file` with the prefs table in place, in the build's journal mode
// (store_journal.h) with synchronous=FULL, or nullptr (logged). The caller owns the connection
// (sqlite3_close). A damaged file is renamed to "<file>.damaged-<UTC time>" with its -wal and -shm,
// and a fresh file is created; a file that only cannot be reached right now (locked, no memory, the
// directory not writable) is left alone. A healthy file that cannot be written (read-only
// directory or mount, another user's file) is opened read-only when `readOnly` is given, which
// is then set to true.
sqlite3* OpenPrefsDatabase(const std::filesystem::path& file, bool* readOnly = nullptr);

}  // namespace dd::prefs_detail
