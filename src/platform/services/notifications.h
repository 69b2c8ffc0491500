#pragma once
// Local notifications: reminders the device shows at a due time, also while the game is not
// running. The game schedules them with the full parameter set of a phone's notification
// scheduler and cancels all of its own at once.
//
// On the desktop the scheduled series is kept in SQLite, <data dir>/notifications.sqlite (table
// `notifications`, one row per reminder, durable when Schedule returns or, inside a
// NotificationBatch, when the batch ends); `digdrop notifications` lists it. Headless runs
// without a data directory and tests keep it in memory.
//
// The command line installs the service for the run; game code reaches it through
// dd::services::Notifications(). Main thread only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"

namespace dd::services {

// Everything a reminder is scheduled with. Plain data, copied by Schedule.
struct NotificationParams {
    int id = 0;          // chosen by the caller; not required to be unique
    int delayHours = 0;  // due this many hours after the call (the game's wall clock)
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string smallIcon = "bell";  // the scheduler's bell icon
    Color smallIconColor = {0, 0.5f, 0, 1};
    std::string largeIcon = "app_icon";  // an application resource by name
};

struct ScheduledNotification {
    NotificationParams params;
    std::chrono::system_clock::time_point due;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Schedules one reminder, due `params.delayHours` hours from the game's wall clock now.
    // False (logged) when it could not be kept.
    virtual bool Schedule(const NotificationParams& params) = 0;
    // Removes every reminder this application scheduled, in this run or an earlier one.
    virtual void CancelAll() = 0;
    // The scheduled reminders, soonest first (ties in scheduling order).
    virtual std::vector<ScheduledNotification> List() const = 0;

    // Called by NotificationBatch; they nest, and only the outermost pair counts.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
};

// While it lives, what `service` is asked to cancel and schedule is kept as one durable step (one
// transaction for the SQLite store: one sync instead of one per reminder, and a series replaced
// whole or not at all). A Schedule inside it reports the reminder taken, not yet on disk; a step
// that cannot be kept in the end is logged. The service must outlive the batch.
class NotificationBatch {
public:
    explicit NotificationBatch(NotificationService& service);
    ~NotificationBatch();
    NotificationBatch(const NotificationBatch&) = delete;
    NotificationBatch& operator=(const NotificationBatch&) = delete;

private:
    NotificationService& service_;
};

// Keeps the series in `file` (created with its directories when missing). A damaged file is
// renamed to "<file>.damaged-<UTC time>" and a fresh one started, with one log line. Returns
// nullptr (logged) when no file can be had at all. `afterWrite` runs once each write is on disk
// (a Schedule or CancelAll outside a batch, the outermost batch's commit).
std::unique_ptr<NotificationService> OpenNotificationStore(const std::filesystem::path& file,
                                                           std::function<void()> afterWrite = {});
// Keeps the series in memory for the life of the object.
std::unique_ptr<NotificationService> MakeMemoryNotifications();

// The notification file inside a data directory: `dataDir / "notifications.sqlite"`.
std::filesystem::path NotificationsFilePath(const std::filesystem::path& dataDir);

// In a browser page, hands the scheduled reminders to the page's script (title, message, seconds
// until due on the game's clock), which shows them through the browser when they fall due, while
// the page is open or at its next start; elsewhere nothing.
void PublishToPage(const NotificationService& service);

// The installed service; before InstallNotifications an in-memory one.
NotificationService& Notifications();
// Replaces the installed service (nullptr restores a fresh in-memory one).
void InstallNotifications(std::unique_ptr<NotificationService> service);

}  // namespace dd::services
