#include "platform/prefs/store_file.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/store_aside.h"
#include "platform/core/store_journal.h"
#include "platform/prefs/pref_log.h"

namespace dd::prefs_detail {
namespace {

namespace fs = std::filesystem;

// How long to wait for another connection's lock before giving up on a statement.
constexpr int kBusyTimeoutMs = 2000;

enum class Verdict { Ok, Damaged, Failed };

struct Check {
    Verdict verdict = Verdict::Ok;
    std::string reason;
    bool mayReadOnly = false;  // failed only for want of write access: try a read-only open
};

// Errors from the surroundings (a read-only directory or mount, files of another user): the
// file may be perfectly healthy and can still be read.
bool IsAccessError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Errors that say nothing about the file's contents: the same file may open fine later, so it
// must stay where it is.
bool SaysNothingAboutFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
            return true;
        default:
            return IsAccessError(rc);
    }
}

// While reading, any other failure means the file cannot be used as it is.
Check ReadFailure(sqlite3* db, int rc) {
    return {SaysNothingAboutFile(rc) ? Verdict::Failed : Verdict::Damaged, sqlite3_errmsg(db),
            IsAccessError(rc)};
}

// While writing, only a proven corrupt file is damage; the rest (read-only file or directory,
// I/O error on the journal) is the surroundings, and moving the file would not help.
Check WriteFailure(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    return {damaged ? Verdict::Damaged : Verdict::Failed, sqlite3_errmsg(db), IsAccessError(rc)};
}

// Runs a statement that returns at most one text column of interest; `first` receives the
// first row's text, or stays empty when there is no row.
int QueryFirstText(sqlite3* db, const char* sql, std::string& first, bool& hasRow) {
    hasRow = false;
    first.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        hasRow = true;
        if (auto* text = sqlite3_column_text(statement, 0)) {
            first.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, 0));
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Reads the file without changing it: page check, then the table.
Check Inspect(sqlite3* db) {
    std::string text;
    bool hasRow = false;
    if (int rc = QueryFirstText(db, "PRAGMA quick_check", text, hasRow); rc != SQLITE_OK) {
        return ReadFailure(db, rc);
    }
    if (!hasRow || text != "ok") return {Verdict::Damaged, "quick_check: " + text};

    int rc = QueryFirstText(
        db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", text, hasRow);
    if (rc != SQLITE_OK) return ReadFailure(db, rc);
    if (hasRow) {
        if (text != kPrefsTableSql) return {Verdict::Damaged, "table prefs is not ours: " + text};
        return {};
    }
    rc = QueryFirstText(db, "SELECT count(*) FROM sqlite_master", text, hasRow);
    if (rc != SQLITE_OK) return ReadFailure(db, rc);
    if (text != "0") return {Verdict::Damaged, "a database without a prefs table"};
    return {};  // a new, empty file
}

Check Configure(sqlite3* db) {
    std::string mode;
    bool hasRow = false;
    if (int rc = QueryFirstText(db, store_journal::kSetMode, mode, hasRow); rc != SQLITE_OK) {
        return WriteFailure(db, rc);
    }
    if (mode != store_journal::kMode) {
        // Still durable with synchronous=FULL, only slower.
        LogWarning(log::Concat(sqlite3_db_filename(db, "main"), ": journal mode is '", mode,
                               "', not '", store_journal::kMode, "'"));
    }
    std::string create = std::string(kPrefsTableSql);
    create.insert(std::string_view("CREATE TABLE ").size(), "IF NOT EXISTS ");
    for (const std::string& sql : {std::string("PRAGMA synchronous=FULL"), create}) {
        if (int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            return WriteFailure(db, rc);
        }
    }
    return {};
}

// Opens `file` and judges it. On Ok, `db` is the configured connection; otherwise it is closed.
Check OpenAndCheck(const fs::path& file, sqlite3*& db) {
    db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Check check;
    if (rc != SQLITE_OK) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(file, ec);
        const bool exists = fs::exists(status);
        // A folder or other non-file in its place is never a store to keep, whatever the code.
        const bool notAFile = exists && !fs::is_regular_file(status);
        check = {
            exists && (notAFile || !SaysNothingAboutFile(rc)) ? Verdict::Damaged : Verdict::Failed,
            db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), exists && !notAFile && IsAccessError(rc)};
    } else if (sqlite3_db_readonly(db, "main") == 1) {
        // SQLite opened a file we may not write (another user's) read-only by itself.
        check = {Verdict::Failed, "the file is not writable", true};
    } else {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A damaged file must be kept as found: no checkpoint into it when we let go of it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        check = Inspect(db);
        if (check.verdict == Verdict::Ok) check = Configure(db);
        if (check.verdict == Verdict::Ok) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            return check;
        }
    }
    sqlite3_close(db);
    db = nullptr;
    return check;
}

// "file:" URI of `file` with the characters a URI path may not hold escaped.
std::string FileUri(const fs::path& file, std::string_view query) {
    std::string uri = "file:";
    std::error_code ec;
    fs::path full = fs::absolute(file, ec);  // fails only without a working directory
    for (unsigned char c : (ec ? file : full).string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c > 0x7e) {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += char(c);
        }
    }
    return uri + std::string(query);
}

// Opens a healthy file that we may read but not write. First as a plain read-only connection,
// which sees the -wal of the last run; when even that is impossible (a WAL file in a directory
// where its -shm cannot be made), as an immutable file, which needs nothing beside it.
sqlite3* OpenReadOnly(const fs::path& file, std::string& reason) {
    for (std::string_view query : {"", "?immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            Check check = Inspect(db);
            if (check.verdict == Verdict::Ok) return db;
            reason = check.reason;
        } else {
            reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        sqlite3_close(db);
    }
    return nullptr;
}

}  // namespace

sqlite3* OpenPrefsDatabase(const fs::path& file, bool* readOnly) {
    if (readOnly) *readOnly = false;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // A read-only mount fails here too, yet a store may be there to read.
    if (ec && !AnythingAt(file)) {
        LogError(log::Concat("cannot create ", file.parent_path().string(), ": ", ec.message(),
                             "; preferences will not be kept"));
        return nullptr;
    }

    sqlite3* db = nullptr;
    Check check = OpenAndCheck(file, db);
    if (check.verdict == Verdict::Damaged) {
        std::string error;
        fs::path kept = MoveStoreAside(file, error);
        if (kept.empty()) {
            LogError(log::Concat(file.string(), " is damaged (", check.reason, ") and ", error,
                                 "; preferences will not be kept"));
            return nullptr;
        }
        LogError(log::Concat(file.string(), " is damaged (", check.reason, "); kept it as ",
                             kept.string(), " and started a fresh store"));
        check = OpenAndCheck(file, db);
    }
    if (check.verdict == Verdict::Failed && check.mayReadOnly && readOnly) {
        std::string why;
        if (sqlite3* reader = OpenReadOnly(file, why)) {
            LogWarning(log::Concat(file.string(), " cannot be written (", check.reason,
                                   "); opened it read-only: progress is read, and changes are "
                                   "kept for this session only"));
            *readOnly = true;
            return reader;
        }
        check.reason += "; read-only: " + why;
    }
    if (check.verdict != Verdict::Ok) {
        LogError(log::Concat("cannot open ", file.string(), " (", check.reason,
                             "); left it as it is; preferences will not be kept"));
        return nullptr;
    }
    return db;
}

}  // namespace dd::prefs_detail
