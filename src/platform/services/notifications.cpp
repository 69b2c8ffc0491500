/*
 * Keeps scheduled reminders behind one NotificationService, either in a vector or in an SQLite
 * table, and hands them to the script of a browser page. Callers reach the installed service
 * through Notifications(), which starts out as the in-memory one. The SQLite store reuses one
 * insert statement and counts open batches: the outermost batch is a transaction, and the
 * afterWrite callback is held back until it commits. Both stores list by due time, with ties in
 * scheduling order.
 */
#include "platform/services/notifications.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#endif

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/services/service_store.h"

namespace dd::services {
namespace {

namespace fs = std::filesystem;
using TimePoint = std::chrono::system_clock::time_point;

TimePoint NotificationDue(int delayHours) {
    return wall_clock::Now() + std::chrono::hours(delayHours);
}

// The sort must be stable: two reminders due at the same moment keep the order they were scheduled
// in, as "ORDER BY due, seq" gives for the SQLite store.
void SortNotificationsByDue(std::vector<ScheduledNotification>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.due < b.due; });
}

class MemoryNotifications final : public NotificationService {
public:
    bool Schedule(const NotificationParams& params) override {
        list_.push_back({params, NotificationDue(params.delayHours)});
        return true;
    }
    void CancelAll() override { list_.clear(); }
    std::vector<ScheduledNotification> List() const override {
        // Sorts a copy, so list_ itself stays in scheduling order, which decides ties.
        auto out = list_;
        SortNotificationsByDue(out);
        return out;
    }

private:
    std::vector<ScheduledNotification> list_;
};

// The colour is kept as "r g b a" text: exact enough for four fractions and readable in the file.
std::string NotificationColorText(const Color& c) {
    // std::to_string writes six decimals, so 0.5 becomes "0.500000".
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
           std::to_string(c.a);
}

Color NotificationColorFromText(const std::string& text) {
    Color c;
    // Text with fewer than four numbers is dropped whole, even if some were read: "1 0.5" gives
    // the same green that NotificationParams starts with.
    if (std::sscanf(text.c_str(), "%f %f %f %f", &c.r, &c.g, &c.b, &c.a) != 4)
        return {0, 0.5f, 0, 1};
    return c;
}

// Callers may reuse an id, so seq is the key; it grows with each insert and so records the
// scheduling order.
constexpr const char* kNotificationSchema =
    "CREATE TABLE IF NOT EXISTS notifications("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER NOT NULL, due INTEGER NOT NULL,"
    " delay_hours INTEGER NOT NULL, title TEXT NOT NULL, message TEXT NOT NULL,"
    " ticker TEXT NOT NULL, sound INTEGER NOT NULL, vibrate INTEGER NOT NULL,"
    " lights INTEGER NOT NULL, small_icon TEXT NOT NULL, small_icon_color TEXT NOT NULL,"
    " large_icon TEXT NOT NULL)";
// The insert and the select both use this list, so its order fixes the numbers in Schedule and
// List. Binding counts from 1 and reading from 0: title is bound as 4 and read as 3. A new column
// needs both changed, and one more placeholder.
constexpr const char* kNotificationColumns =
    "id, due, delay_hours, title, message, ticker, sound, vibrate, lights, small_icon,"
    " small_icon_color, large_icon";

constexpr int64_t kLatestDue = 253402300799;  // 9999-12-31T23:59:59Z

// LIMIT 0 returns no rows, yet the query cannot be prepared on a table that lacks one of the
// columns.
const std::string kNotificationProbe =
    std::string("SELECT ") + kNotificationColumns + " FROM notifications LIMIT 0";

// Owns the database handle it is given and closes it at the end.
class SqliteNotifications final : public NotificationService {
public:
    SqliteNotifications(sqlite3* db, fs::path file, std::function<void()> afterWrite)
        : db_(db), file_(std::move(file)), afterWrite_(std::move(afterWrite)) {}
    ~SqliteNotifications() override {
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one. Finalizing null does nothing, so a store that never scheduled is fine too.
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }

    bool Schedule(const NotificationParams& p) override {
        // Prepared once: a start schedules the whole series in a row.
        int rc = SQLITE_OK;
        if (insert_ == nullptr) {
            std::string sql = std::string("INSERT INTO notifications(") + kNotificationColumns +
                              ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?)";
            // When this fails SQLite leaves insert_ null, so the next Schedule tries to prepare it
            // again.
            rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &insert_, nullptr);
        }
        sqlite3_stmt* st = insert_;
        if (rc == SQLITE_OK) {
            auto text = [&](int i, const std::string& s) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes. The colour text below is a
                // temporary that is gone before sqlite3_step runs.
                sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
            };
            long long due = std::chrono::duration_cast<std::chrono::seconds>(
                                NotificationDue(p.delayHours).time_since_epoch())
                                .count();
            sqlite3_bind_int(st, 1, p.id);
            sqlite3_bind_int64(st, 2, due);
            sqlite3_bind_int(st, 3, p.delayHours);
            text(4, p.title);
            text(5, p.message);
            text(6, p.ticker);
            sqlite3_bind_int(st, 7, p.sound);
            sqlite3_bind_int(st, 8, p.vibrate);
            sqlite3_bind_int(st, 9, p.lights);
            text(10, p.smallIcon);
            text(11, NotificationColorText(p.smallIconColor));
            text(12, p.largeIcon);
            rc = sqlite3_step(st);
        }
        // A finished insert answers SQLITE_DONE, not SQLITE_OK. A failed prepare leaves its own
        // error in rc, so this one test covers both steps.
        const bool kept = rc == SQLITE_DONE;
        if (!kept)
            log::Error("NOTIFICATIONS: ", file_.string(),
                       ": cannot schedule: ", sqlite3_errmsg(db_));
        // The statement must be reset before it can take new values, after a failure as well.
        // Clearing the bindings lets go of the copied texts.
        if (st != nullptr) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        if (kept) Written();
        return kept;
    }

    void CancelAll() override {
        if (sqlite3_exec(db_, "DELETE FROM notifications", nullptr, nullptr, nullptr) != SQLITE_OK)
            log::Error("NOTIFICATIONS: ", file_.string(), ": cannot cancel: ", sqlite3_errmsg(db_));
        else
            Written();
    }

    void BeginBatch() override {
        // Nested calls only raise the count, so that each EndBatch has its match.
        if (batchDepth_++ > 0) return;
        // Without the transaction every write still keeps itself, one sync each.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            log::Error("NOTIFICATIONS: ", file_.string(),
                       ": cannot group the writes: ", sqlite3_errmsg(db_));
    }

    void EndBatch() override {
        // Begin, Begin, End, End takes the depth through 1, 2, 1, 0, and only the last call goes
        // on to commit. An EndBatch without a BeginBatch is ignored.
        if (batchDepth_ == 0 || --batchDepth_ > 0) return;
        // SQLite may have ended the transaction itself (a full disk): nothing is left to commit.
        if (sqlite3_get_autocommit(db_)) return;
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            // The depth is already 0 here, so Written does call afterWrite_.
            Written();
            return;
        }
        log::Error("NOTIFICATIONS: ", file_.string(),
                   ": cannot keep the reminders: ", sqlite3_errmsg(db_));
        // A failed commit can leave the transaction open; without the rollback, later writes would
        // join it.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    // Reads the table anew on each call, over the same connection, so inside a batch it already
    // shows the uncommitted changes.
    std::vector<ScheduledNotification> List() const override {
        std::vector<ScheduledNotification> out;
        std::string sql =
            std::string("SELECT ") + kNotificationColumns + " FROM notifications ORDER BY due, seq";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            log::Error("NOTIFICATIONS: ", file_.string(), ": cannot read: ", sqlite3_errmsg(db_));
            return out;
        }
        auto text = [&](int i) {
            // The text is fetched before its byte count, the order SQLite asks for, since fetching
            // may convert the value. A NULL becomes an empty string.
            const unsigned char* s = sqlite3_column_text(st, i);
            return s ? std::string(reinterpret_cast<const char*>(s),
                                   size_t(sqlite3_column_bytes(st, i)))
                     : std::string();
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            ScheduledNotification n;
            n.params.id = sqlite3_column_int(st, 0);
            const int64_t due = sqlite3_column_int64(st, 1);
            if (due < 0 || due > kLatestDue) {
                // Beyond what a time point holds: a damaged row, not a reminder to show.
                log::Warn("NOTIFICATIONS: ", file_.string(), ": reminder ", n.params.id,
                          " is due at ", due, " s, outside the years 1970 to 9999; left out");
                continue;
            }
            n.due = TimePoint(std::chrono::seconds(due));
            n.params.delayHours = sqlite3_column_int(st, 2);
            n.params.title = text(3);
            n.params.message = text(4);
            n.params.ticker = text(5);
            n.params.sound = sqlite3_column_int(st, 6) != 0;
            n.params.vibrate = sqlite3_column_int(st, 7) != 0;
            n.params.lights = sqlite3_column_int(st, 8) != 0;
            n.params.smallIcon = text(9);
            n.params.smallIconColor = NotificationColorFromText(text(10));
            n.params.largeIcon = text(11);
            out.push_back(std::move(n));
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    // A write outside a batch, or a whole batch, is on disk: pass it on (a page copies its files
    // to IndexedDB then).
    void Written() {
        if (batchDepth_ == 0 && afterWrite_) afterWrite_();
    }

    sqlite3* db_;
    fs::path file_;
    std::function<void()> afterWrite_;
    // Null until the first Schedule, then kept for reuse.
    sqlite3_stmt* insert_ = nullptr;
    // Number of open batches; above 0, Written stays silent.
    int batchDepth_ = 0;
};

// Holds a service from the first use on, never null, which Notifications() relies on when it
// dereferences it.
std::unique_ptr<NotificationService>& InstalledNotifications() {
    static std::unique_ptr<NotificationService> service = MakeMemoryNotifications();
    return service;
}

}  // namespace

std::unique_ptr<NotificationService> MakeMemoryNotifications() {
    return std::make_unique<MemoryNotifications>();
}

std::unique_ptr<NotificationService> OpenNotificationStore(const fs::path& file,
                                                           std::function<void()> afterWrite) {
    sqlite3* db =
        OpenServiceStore(file, {"NOTIFICATIONS", kNotificationSchema, kNotificationProbe.c_str()});
    if (!db) return nullptr;
    return std::make_unique<SqliteNotifications>(db, file, std::move(afterWrite));
}

NotificationBatch::NotificationBatch(NotificationService& service) : service_(service) {
    service_.BeginBatch();
}

// Runs however the scope is left, so an early return or an exception also closes the batch, and
// what was written until then is committed.
NotificationBatch::~NotificationBatch() {
    service_.EndBatch();
}

fs::path NotificationsFilePath(const fs::path& dataDir) {
    return dataDir / "notifications.sqlite";
}

NotificationService& Notifications() {
    return *InstalledNotifications();
}

void InstallNotifications(std::unique_ptr<NotificationService> service) {
    // The assignment destroys the previous service, so a reference taken earlier from
    // Notifications() must not be used afterwards.
    InstalledNotifications() = service ? std::move(service) : MakeMemoryNotifications();
}

void PublishToPage(const NotificationService& service) {
#ifdef __EMSCRIPTEN__
    nlohmann::json list = nlohmann::json::array();
    const auto now = wall_clock::Now();
    for (const ScheduledNotification& n : service.List()) {
        // Counted from a single reading of the clock for the whole list. A reminder 30 seconds
        // overdue gives -30.
        const auto in = std::chrono::duration_cast<std::chrono::seconds>(n.due - now).count();
        nlohmann::json entry = nlohmann::json::object();
        entry["id"] = n.params.id;
        entry["delay"] = n.params.delayHours;
        entry["title"] = n.params.title;
        entry["body"] = n.params.message;
        entry["in"] = in;
        list.push_back(std::move(entry));
    }
    // Kept in a variable because the script reads it through a bare pointer. A page that defines
    // no ddReminders gets nothing.
    const std::string text = list.dump();
    EM_ASM(
        {
            if (Module['ddReminders']) Module['ddReminders'](JSON.parse(UTF8ToString($0)));
        },
        text.c_str());
#else
    (void)service;
#endif
}

}  // namespace dd::services
