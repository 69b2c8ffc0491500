#include "platform/services/service_store.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/store_aside.h"
#include "platform/core/store_journal.h"

namespace dd::services {
namespace {

namespace fs = std::filesystem;

// Opens `file` with the table in place; `damaged` tells a file that is not a usable store.
sqlite3* TryOpen(const fs::path& file, const ServiceTable& table, bool& damaged) {
    damaged = false;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        rc = sqlite3_exec(db, store_journal::kPragmas, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, table.schema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Preparing compiles the query against the real columns without running it, so a missing
        // column fails here. The failure becomes SQLITE_NOTADB to count as damage below.
        rc = sqlite3_prepare_v2(db, table.probe, -1, &st, nullptr);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) rc = SQLITE_NOTADB;
    }
    if (rc == SQLITE_OK) return db;
    // Extended codes keep the primary one in the low byte: 267 (SQLITE_CORRUPT_VTAB) gives 11,
    // SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    // A folder, a link loop or any other non-file in its place is never a store to keep.
    damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
              (fs::exists(status) && !fs::is_regular_file(status));
    // The message belongs to the connection, so it is read before the close.
    log::Error(table.tag, ": ", file.string(), ": ", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
}

}  // namespace

sqlite3* OpenServiceStore(const fs::path& file, const ServiceTable& table) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    bool damaged = false;
    sqlite3* db = TryOpen(file, table, damaged);
    if (db || !damaged) return db;
    std::string error;
    fs::path aside = MoveStoreAside(file, error);
    if (aside.empty()) {
        log::Error(table.tag, ": cannot move the damaged ", file.string(), " aside: ", error);
        return nullptr;
    }
    log::Error(table.tag, ": ", file.string(), " was damaged; kept as ", aside.string(),
               ", starting a fresh one");
    return TryOpen(file, table, damaged);
}

}  // namespace dd::services
