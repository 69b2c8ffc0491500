// The local analytics store: the dependency check on a worker, events only while collection is
// on, the listing, and crash reports stored by the terminate handler and reported once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

#include "platform/services/analytics.h"
#include "processes.h"

using namespace dd::services;
namespace fs = std::filesystem;

namespace {
// The directory name joins the test's name and the process id, so test processes running side by
// side never share a store, and a leftover from an earlier run is deleted. Nothing is created
// here: a caller gets a path whose parent does not exist, and a store opened on it has to make the
// folder itself.
fs::path FreshFile(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("digdrop-analytics-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    return AnalyticsFilePath(dir);
}

// Turns the asynchronous check into a blocking call: the callback fulfils the promise and the
// future waits for it. The callback captures locals by reference, which holds only because this
// function does not return before the callback has delivered its status.
DependencyStatus Check(LocalAnalytics& store, std::thread::id* on = nullptr) {
    std::promise<DependencyStatus> done;
    store.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        // Written before set_value, so the caller is sure to see the id once get() has returned.
        if (on) *on = std::this_thread::get_id();
        done.set_value(s);
    });
    return done.get_future().get();
}

// An exception that leaves a thread's function ends in std::terminate by the rules of the
// language. Thrown directly on the test's thread, it would be caught by the code GoogleTest puts
// round a death test and would never reach the terminate handler.
void CrashWithAnUncaughtException() {
    std::thread([] { throw std::runtime_error("the sand ran out"); }).join();
}
}  // namespace

TEST(LocalAnalytics, StoresEventsAndReportsOnlyWhileCollectionIsOn) {
    DD_NEEDS_THREADS();
    fs::path file = FreshFile("events");
    {
        // The store lives only in this block, so the records read below come from the file and not
        // from a store that is still open.
        LocalAnalytics store(file);
        std::thread::id on;
        EXPECT_EQ(Check(store, &on), DependencyStatus::Available);
        EXPECT_NE(on, std::this_thread::get_id());
        store.LogEvent("level_start", {{"level", "1"}});  // collection still off: dropped
        store.RecordNonFatal("InvalidOperationException", "dropped too");
        store.SetAnalyticsCollectionEnabled(true);
        store.SetCrashCollectionEnabled(true);
        store.LogEvent("level_win", {{"level", "3"}});
        store.LogEvent("empty", {{"", ""}});
        store.RecordNonFatal("InvalidOperationException", "This exception should be caught");
    }
    std::vector<AnalyticsRecord> records;
    std::string error;
    ASSERT_TRUE(ReadAnalytics(file, records, error)) << error;
    // Five calls were made and the two before the switches were turned on left nothing, so three
    // remain. This asserts rather than expects because the lines below index the vector.
    ASSERT_EQ(records.size(), 3u);
    // The detail is the parameter's key, an equals sign and its value: level and 3 become level=3.
    EXPECT_EQ(records[0].kind + " " + records[0].name + " " + records[0].detail,
              "event level_win level=3");
    EXPECT_EQ(records[1].detail, "=");
    EXPECT_EQ(records[2].kind + " " + records[2].detail,
              "nonfatal This exception should be caught");
    // Only the length is checked, since the moment varies: 10 characters of date, the T, 8 of time
    // and the Z make 20.
    EXPECT_EQ(records[0].time.size(), 20u);  // 2026-12-23T22:30:49Z
}

// Linux lets nobody create a folder under /proc, so the open fails even when the tests run as
// root.
TEST(LocalAnalytics, AStoreThatCannotOpenIsAnUnavailableDependency) {
    LocalAnalytics store("/proc/digdrop-no-such-dir/analytics.sqlite");
    EXPECT_NE(Check(store), DependencyStatus::Available);
    // Collection is switched on so that the event below is lost to the missing store and not to
    // the switch.
    store.SetAnalyticsCollectionEnabled(true);
    EXPECT_NO_THROW(store.LogEvent("level_start", {{"level", "1"}}));  // dropped
}

// Whatever is found at the store's place (damage, a foreign table, a folder, a link loop) is set
// aside and a fresh store records from then on; nothing escapes as an exception.
TEST(LocalAnalytics, AnUnusableFileIsSetAsideAndAFreshStoreStarted) {
    DD_NEEDS_THREADS();
    // The folder has a child because a plain remove deletes only an empty one. The link's target
    // is its own name in the same folder, so following it never arrives at a file.
    const std::function<void(const fs::path&)> damages[] = {
        [](const fs::path& f) { std::ofstream(f) << "not a database, only some words in a file"; },
        [](const fs::path& f) {
            // This one is a sound SQLite database, so opening it succeeds; only the columns of its
            // records table are wrong.
            sqlite3* db = nullptr;
            sqlite3_open(f.c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE records(x)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        },
        [](const fs::path& f) { fs::create_directories(f / "inside"); },
        [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
    };
    int n = 0;
    for (const auto& damage : damages) {
        // The trace takes the value of n before the next line raises it, so a failure shows 0 for
        // the text file and 3 for the link loop.
        SCOPED_TRACE(n);
        fs::path file = FreshFile("damaged-" + std::to_string(n++));
        fs::create_directories(file.parent_path());
        damage(file);
        std::vector<AnalyticsRecord> crashes;
        std::string error;
        // The crash reader meets the damage before any store has been opened, as it would at a
        // program start.
        EXPECT_NO_THROW(TakeUnreportedCrashes(file, crashes, error));
        EXPECT_TRUE(crashes.empty());
        {
            LocalAnalytics store(file);
            EXPECT_EQ(Check(store), DependencyStatus::Available);
            store.SetAnalyticsCollectionEnabled(true);
            store.LogEvent("level_win", {{"level", "2"}});
        }
        std::vector<AnalyticsRecord> records;
        ASSERT_TRUE(ReadAnalytics(file, records, error)) << error;
        EXPECT_EQ(records.size(), 1u);
        // Counted after both the crash reader and the store have been at the path: the damage must
        // be moved once in all, not once by each.
        int aside = 0;
        for (const auto& e : fs::directory_iterator(file.parent_path()))
            aside += e.path().filename().string().starts_with("analytics.sqlite.damaged-");
        EXPECT_EQ(aside, 1);
        fs::remove_all(file.parent_path());
    }
}

// Linux file systems commonly limit one name to 255 bytes, so the folder name of 300 letters fails
// in the system call itself, where std::filesystem throws unless it is given an error code.
TEST(LocalAnalytics, APathTooLongForTheSystemIsNoStoreAndNoException) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page's file system takes names of any length";
#endif
    fs::path file = fs::temp_directory_path() / std::string(300, 'a') / "analytics.sqlite";
    std::vector<AnalyticsRecord> records;
    std::string error;
    // A store that cannot exist holds no crashes, so the call succeeds with an empty list.
    EXPECT_NO_THROW(EXPECT_TRUE(TakeUnreportedCrashes(file, records, error)));
    EXPECT_NO_THROW(ReadAnalytics(file, records, error));
    EXPECT_TRUE(records.empty());
    LocalAnalytics store(file);
    EXPECT_NE(Check(store), DependencyStatus::Available);
}

TEST(CrashReports, AnUncaughtExceptionIsStoredOnceAndReportedOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "death tests need fork: not possible under node";
#else
    fs::path file = FreshFile("crash");
    // The statement runs in a child process, so the handler is installed and the crash happens
    // there while the test goes on; the file is what carries the crash across. The text is matched
    // against the child's standard error, so the handler must let the message be seen as well as
    // store it.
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
    // Emptied so that the check after the second call shows what that call alone added.
    crashes.clear();
    ASSERT_TRUE(TakeUnreportedCrashes(file, crashes, error)) << error;
    EXPECT_TRUE(crashes.empty());  // the next start does not report it again
    std::vector<AnalyticsRecord> all;
    ASSERT_TRUE(ReadAnalytics(file, all, error));
    EXPECT_EQ(all.size(), 1u);  // and it is stored once
#endif
}
