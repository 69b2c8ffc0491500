#pragma once
// Analytics and crash reports as the game's bridge (FirebaseController) sees them: an
// asynchronous dependency check, collection switches, events with string parameters and
// non-fatal reports.
//
// The shipped implementation (LocalAnalytics) keeps everything in an SQLite file beside
// prefs.sqlite, `<data dir>/analytics.sqlite`, one row per record, each durable when the call
// returns; `digdrop analytics` lists them. Its dependency check opens the file on a worker thread
// and completes there. Before anything is installed, a stand-in drops everything and its check
// completes at once with Available.
//
// Threads: CheckAndFixDependenciesAsync's completion runs on another thread; every other call may
// come from any thread (the implementation locks).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dd::services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
    std::string name, value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Checks (and repairs what it can), then calls `onComplete` once, on a worker thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetCrashCollectionEnabled(bool enabled) = 0;
    // Dropped while analytics collection is off. Throws std::runtime_error when it cannot store.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& params) = 0;
    // A caught error as a non-fatal crash report; dropped while crash collection is off.
    virtual void RecordNonFatal(const std::string& type, const std::string& message) = 0;
};

AnalyticsService& Analytics();
// Replaces the installed service (nullptr restores the stand-in). Not while a check is running.
void InstallAnalytics(std::unique_ptr<AnalyticsService> service);

// `dataDir / "analytics.sqlite"`.
std::filesystem::path AnalyticsFilePath(const std::filesystem::path& dataDir);

class LocalAnalytics final : public AnalyticsService {
public:
    // Nothing is opened until the dependency check runs.
    explicit LocalAnalytics(std::filesystem::path file);
    ~LocalAnalytics() override;  // waits for a running check

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetCrashCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) override;
    void RecordNonFatal(const std::string& type, const std::string& message) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// One stored record.
struct AnalyticsRecord {
    long long id = 0;
    std::string time;    // UTC, "2026-12-23T22:30:49Z", from the game's wall clock
    std::string kind;    // "event", "nonfatal" or "crash"
    std::string name;    // the event's name, or the error's type
    std::string detail;  // "level=3 mode=x" for an event, the message for a report
};

// Every record of `file`, oldest first. False with `error` set when the file cannot be read; a
// file that does not exist holds no records.
bool ReadAnalytics(const std::filesystem::path& file, std::vector<AnalyticsRecord>& out,
                   std::string& error);

// Crash reports: an uncaught exception ends the process through std::terminate; the handler
// installed here first stores it in `file` as a "crash" record, then aborts as before.
void InstallCrashHandler(const std::filesystem::path& file);
// The crash reports of earlier runs not yet reported, each marked reported so that the next start
// does not report it again. False with `error` set when the file cannot be read.
bool TakeUnreportedCrashes(const std::filesystem::path& file, std::vector<AnalyticsRecord>& out,
                           std::string& error);

}  // namespace dd::services
