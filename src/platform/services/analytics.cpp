/*
 * Keeps events, non-fatal reports and crashes as rows of one SQLite table and reads them back.
 * LocalAnalytics has no connection until its dependency check opens one; before that, or while the
 * matching switch is off, records are dropped rather than queued. One mutex guards the connection
 * and both switches, because the check runs on its own thread. Crashes take a separate path: the
 * terminate handler opens the file by itself and adds a row, which TakeUnreportedCrashes hands out
 * once in a later run.
 */
#include "platform/services/analytics.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/store_aside.h"
#include "platform/core/store_journal.h"
#include "platform/core/wall_clock.h"
#include "platform/services/service_store.h"

namespace dd::services {
namespace {

// The CHECK list must hold each kind passed to Insert. IF NOT EXISTS leaves an existing table as
// it is, so a kind or column added here does not reach files created earlier.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " kind TEXT NOT NULL CHECK(kind IN ('event','nonfatal','crash')),"
    " name TEXT NOT NULL,"
    " detail TEXT NOT NULL,"
    " reported INTEGER NOT NULL DEFAULT 0)";
// The query returns no rows, but it fails to prepare on a table that lacks one of the named
// columns.
const ServiceTable kStore{"ANALYTICS", kSchema,
                          "SELECT id, time, kind, name, detail, reported FROM records LIMIT 0"};

// Drops everything: the service before one is installed.
class NoAnalytics final : public AnalyticsService {
public:
    // The completion runs on the caller's thread before this returns, so the caller must not hold
    // a lock that the completion takes.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) override {
        if (onComplete) onComplete(DependencyStatus::Available);
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void SetCrashCollectionEnabled(bool) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void RecordNonFatal(const std::string&, const std::string&) override {}
};

std::unique_ptr<AnalyticsService>& InstalledAnalytics() {
    static std::unique_ptr<AnalyticsService> service = std::make_unique<NoAnalytics>();
    return service;
}

// gmtime_r fills a local struct, so threads logging at once share no buffer. The text has a fixed
// width of 20 characters, which fits `buf` and sorts in time order.
std::string UtcNow() {
    std::time_t t = wall_clock::Clock::to_time_t(wall_clock::Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// An open database with the schema; nullptr with `error` set.
sqlite3* OpenDb(const std::filesystem::path& file, bool create, std::string& error) {
    if (create) {
        std::error_code ec;
        // A failure here is not reported by itself; the open below then fails and supplies the
        // error.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    }
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite normally returns a handle even when opening fails. It carries the message and
        // still has to be closed; it is null only when memory ran out.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // Another connection may hold the file's lock, such as LocalAnalytics while the crash handler
    // writes. SQLite retries for up to 2 seconds before it gives up.
    sqlite3_busy_timeout(db, 2000);
    char* msg = nullptr;
    // The schema runs for readers too, so a later SELECT finds the table even in an empty
    // database. The || stops at the first failure, so `msg` holds at most one message to free.
    if (sqlite3_exec(db, store_journal::kPragmas, nullptr, nullptr, &msg) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = msg ? msg : "cannot prepare the table";
        sqlite3_free(msg);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Outside an explicit transaction the single INSERT commits by itself. `reported` is left at its
// default 0, which is how a new crash row counts as unreported.
bool Insert(sqlite3* db, const char* kind, const std::string& name, const std::string& detail,
            std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO records(time, kind, name, detail) VALUES(?,?,?,?)", -1,
                           &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    std::string time = UtcNow();
    sqlite3_bind_text(st, 1, time.c_str(), -1, SQLITE_TRANSIENT);
    // SQLITE_STATIC makes no copy, so `kind` must outlive the statement; the callers pass
    // literals.
    sqlite3_bind_text(st, 2, kind, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, detail.c_str(), -1, SQLITE_TRANSIENT);
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    // The message is read before the statement is finalized, as later calls on the connection can
    // replace it.
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
}

// Copies the text, because SQLite's pointer is good only until the next step or finalize. NULL
// becomes an empty string.
std::string Column(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// `sql` must yield id, time, kind, name and detail in that order, since columns are read by
// position. Rows are appended to `out`, and those read before a failure stay there.
bool Select(sqlite3* db, const char* sql, std::vector<AnalyticsRecord>& out, std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(st, 0), Column(st, 1), Column(st, 2), Column(st, 3),
                       Column(st, 4)});
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// A terminate handler takes no arguments, so the path reaches OnTerminate through this static.
std::filesystem::path& CrashFile() {
    static std::filesystem::path file;
    return file;
}
std::terminate_handler previousTerminate = nullptr;

// Uses neither the connection nor the mutex of LocalAnalytics, so a thread that dies holding that
// mutex cannot block the report.
[[noreturn]] void OnTerminate() {
    std::string type = "std::terminate", message = "terminate called without an exception";
    // Null when terminate was called without an active exception, for example by destroying a
    // joinable std::thread; the default texts then stand.
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            type = "uncaught exception";
            message = ex.what();
        } catch (...) {
            type = "uncaught exception";
            message = "an exception that is not a std::exception";
        }
    }
    std::string error;
    if (sqlite3* db = OpenDb(CrashFile(), true, error)) {
        if (!Insert(db, "crash", type, message, error))
            std::fprintf(stderr, "digdrop: cannot store the crash report: %s\n", error.c_str());
        sqlite3_close(db);
    } else {
        std::fprintf(stderr, "digdrop: cannot store the crash report: %s\n", error.c_str());
    }
    std::fprintf(stderr, "digdrop: %s: %s\n", type.c_str(), message.c_str());
    // A terminate handler must not return. The abort below covers an earlier handler that does.
    if (previousTerminate) previousTerminate();
    std::abort();
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn about an unhandled enumerator.
    return "UnavailableOther";
}

AnalyticsService& Analytics() {
    return *InstalledAnalytics();
}

// The assignment destroys the old service, which for LocalAnalytics waits for its check.
// References obtained from Analytics() before this call are then invalid.
void InstallAnalytics(std::unique_ptr<AnalyticsService> service) {
    InstalledAnalytics() = service ? std::move(service) : std::make_unique<NoAnalytics>();
}

std::filesystem::path AnalyticsFilePath(const std::filesystem::path& dataDir) {
    return dataDir / "analytics.sqlite";
}

// `mutex` guards `db` and the two switches. `check` is not covered by it: it is touched only by
// the destructor and by whoever starts a check.
struct LocalAnalytics::Impl {
    std::filesystem::path file;
    std::mutex mutex;
    sqlite3* db = nullptr;
    bool analyticsOn = false, crashOn = false;
    std::thread check;
};

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
}

LocalAnalytics::~LocalAnalytics() {
    // The worker uses Impl through a raw pointer, so it must finish before the connection closes
    // and Impl goes away. Destroying a joinable thread would also end the process.
    if (impl_->check.joinable()) impl_->check.join();
    sqlite3_close(impl_->db);
}

void LocalAnalytics::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onComplete) {
    // Assigning over a joinable std::thread calls terminate, so a second check first waits for the
    // earlier one, completion included. For the same reason a completion must not start another
    // check: it would join its own thread.
    if (impl_->check.joinable()) impl_->check.join();
    auto work = [impl = impl_.get(), onComplete = std::move(onComplete)] {
        DependencyStatus status = DependencyStatus::Available;
        {
            std::lock_guard lock(impl->mutex);
            // A repeated check keeps the open connection and reports Available again.
            if (!impl->db) {
                impl->db = OpenServiceStore(impl->file, kStore);
                if (!impl->db) status = DependencyStatus::UnavailableMissing;
            }
        }
        // Called after the lock is released, so the completion may flip the switches or log
        // events, which take the same mutex.
        if (onComplete) onComplete(status);
    };
#ifdef __EMSCRIPTEN__
    work();  // a page has one thread; the completion is handed over the same way
#else
    impl_->check = std::thread(std::move(work));
#endif
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(impl_->mutex);
    impl_->analyticsOn = enabled;
}

void LocalAnalytics::SetCrashCollectionEnabled(bool enabled) {
    std::lock_guard lock(impl_->mutex);
    impl_->crashOn = enabled;
}

void LocalAnalytics::LogEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& params) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->analyticsOn || !impl_->db) return;
    std::string detail;
    // The separator is left out while `detail` is empty: level=3 gives "level=3", then mode=x
    // makes it "level=3 mode=x".
    for (const AnalyticsParameter& p : params)
        detail += (detail.empty() ? "" : " ") + p.name + "=" + p.value;
    std::string error;
    if (!Insert(impl_->db, "event", name, detail, error))
        throw std::runtime_error("cannot store event " + name + ": " + error);
}

void LocalAnalytics::RecordNonFatal(const std::string& type, const std::string& message) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->crashOn || !impl_->db) return;
    std::string error;
    // A failure is only logged, unlike in LogEvent, so a caller reporting an error it has caught
    // does not get a second one thrown at it.
    if (!Insert(impl_->db, "nonfatal", type, message, error))
        log::Error("ANALYTICS: cannot store a non-fatal report: ", error);
}

bool ReadAnalytics(const std::filesystem::path& file, std::vector<AnalyticsRecord>& out,
                   std::string& error) {
    if (!AnythingAt(file)) return true;
    // Opened without the create flag, so listing records does not bring a new file into being.
    sqlite3* db = OpenDb(file, false, error);
    if (!db) return false;
    bool ok =
        Select(db, "SELECT id, time, kind, name, detail FROM records ORDER BY id", out, error);
    sqlite3_close(db);
    return ok;
}

void InstallCrashHandler(const std::filesystem::path& file) {
    // Set before the handler is installed, so a crash right afterwards already finds the path.
    CrashFile() = file;
    std::terminate_handler old = std::set_terminate(OnTerminate);
    // On a second install set_terminate returns OnTerminate itself; saving that would make the
    // handler call itself without end.
    if (old != OnTerminate) previousTerminate = old;
}

bool TakeUnreportedCrashes(const std::filesystem::path& file, std::vector<AnalyticsRecord>& out,
                           std::string& error) {
    if (!AnythingAt(file)) return true;
    // The first open of a run: a damaged store is set aside here, before anything is recorded.
    sqlite3* db = OpenServiceStore(file, kStore);
    if (!db) {
        error = "no store to read the crash reports from";
        return false;
    }
    // BEGIN IMMEDIATE takes the write lock before the SELECT. Otherwise another process could add
    // a crash between the SELECT and the UPDATE, and it would be marked reported without ever
    // being returned.
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
              Select(db,
                     "SELECT id, time, kind, name, detail FROM records"
                     " WHERE kind='crash' AND reported=0 ORDER BY id",
                     out, error) &&
              sqlite3_exec(db, "UPDATE records SET reported=1 WHERE kind='crash' AND reported=0",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // Select fills `error` itself, the exec calls do not. The message is fetched before
        // ROLLBACK can replace it.
        if (error.empty()) error = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The rollback leaves the rows unreported, so none are handed out now and a later call
        // returns them.
        out.clear();
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace dd::services
