// The local analytics store: the dependency check on a worker, events only while collection is
// on, the listing, and crash reports stored by the terminate handler and reported once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "platform/services/analytics.h"

using namespace dd::services;
namespace fs = std::filesystem;

namespace {
// The process id keeps parallel runs apart, and removing the folder clears leftovers of an earlier
// run with the same id. The folder is not created again here.
fs::path FreshFile(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("digdrop-analytics-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    return AnalyticsFilePath(dir);
}

// Turns the asynchronous check into a blocking one. The callback may capture locals by reference
// because get() waits until it has set the value; the thread id is written before that, so the
// caller can read it afterwards.
DependencyStatus Check(LocalAnalytics& store, std::thread::id* on = nullptr) {
    std::promise<DependencyStatus> done;
    store.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        if (on) *on = std::this_thread::get_id();
        done.set_value(s);
    });
    return done.get_future().get();
}

// An exception that leaves a thread's function ends in std::terminate, so join never returns.
// Thrown on the test's own thread, it could be caught by the test framework instead.
void CrashWithAnUncaughtException() {
    std::thread([] { throw std::runtime_error("the sand ran out"); }).join();
}
}  // namespace

TEST(LocalAnalytics, StoresEventsAndReportsOnlyWhileCollectionIsOn) {
    fs::path file = FreshFile("events");
    {
        // The inner scope destroys the store before the file is read back, so the records must
        // come from disk.
        LocalAnalytics store(file);
        std::thread::id on;
        EXPECT_EQ(Check(store, &on), DependencyStatus::Available);
        EXPECT_NE(on, std::this_thread::get_id());
        store.LogEvent("level_start", {{"level", "1"}});  // collection still off: dropped
        store.RecordNonFatal("InvalidOperationException", "dropped too");
        store.SetAnalyticsCollectionEnabled(true);
        store.SetCrashCollectionEnabled(true);
        store.LogEvent("level_win", {{"level", "3"}});
        // Parameters are stored as key=value, so an empty key with an empty value still leaves a
        // detail of "=".
        store.LogEvent("empty", {{"", ""}});
        store.RecordNonFatal("InvalidOperationException", "This exception should be caught");
    }
    std::vector<AnalyticsRecord> records;
    std::string error;
    ASSERT_TRUE(ReadAnalytics(file, records, error)) << error;
    // Five calls were made, and the two before collection was switched on left nothing behind.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind + " " + records[0].name + " " + records[0].detail,
              "event level_win level=3");
    EXPECT_EQ(records[1].detail, "=");
    EXPECT_EQ(records[2].kind + " " + records[2].detail,
              "nonfatal This exception should be caught");
    EXPECT_EQ(records[0].time.size(), 20u);  // 2026-12-23T22:30:49Z
}

TEST(LocalAnalytics, AStoreThatCannotOpenIsAnUnavailableDependency) {
    // No folder can be created under /proc, so opening fails whatever rights the test runs with.
    LocalAnalytics store("/proc/digdrop-no-such-dir/analytics.sqlite");
    EXPECT_NE(Check(store), DependencyStatus::Available);
    // Switched on so that the event is dropped for want of a store, not because collection is off.
    store.SetAnalyticsCollectionEnabled(true);
    EXPECT_NO_THROW(store.LogEvent("level_start", {{"level", "1"}}));  // dropped
}

TEST(CrashReports, AnUncaughtExceptionIsStoredOnceAndReportedOnce) {
    fs::path file = FreshFile("crash");
    // The block runs in a child process, so the handler is never installed in the test itself. The
    // text is matched against the child's error output, and the file it wrote stays for the checks
    // below.
    EXPECT_DEATH(
        {
            InstallCrashHandler(file);
            CrashWithAnUncaughtException();
        },
        "the sand ran out");
    std::vector<AnalyticsRecord> crashes;
    std::string error;
    ASSERT_TRUE(TakeUnreportedCrashes(file, crashes, error)) << error;
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0].kind, "crash");
    EXPECT_EQ(crashes[0].detail, "the sand ran out");
    // Emptied so that the next check speaks only of what the second call returns.
    crashes.clear();
    ASSERT_TRUE(TakeUnreportedCrashes(file, crashes, error)) << error;
    EXPECT_TRUE(crashes.empty());  // the next start does not report it again
    std::vector<AnalyticsRecord> all;
    ASSERT_TRUE(ReadAnalytics(file, all, error));
    EXPECT_EQ(all.size(), 1u);  // and it is stored once
}
