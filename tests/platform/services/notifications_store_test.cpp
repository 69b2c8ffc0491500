// The desktop store of scheduled reminders.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/services/notifications.h"

namespace fs = std::filesystem;
using namespace dd::services;

namespace {
// Each test gets a folder of its own, named by process id and test name, and has the log's lines
// collected in logLines for as long as it runs.
class StoreTest : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<std::string> logLines;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("digdrop-notif-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removed but not created again, so opening a store in a test also proves that it makes
        // its own folder.
        fs::remove_all(dir);
        // The sink holds a pointer to this fixture, so TearDown must take it out before the
        // fixture is destroyed. The text arrives as a view and is copied into a string to be kept.
        dd::log::SetSink([this](dd::log::Level, std::string_view t) { logLines.emplace_back(t); });
    }
    void TearDown() override {
        dd::log::SetSink(nullptr);
        fs::remove_all(dir);
    }
    fs::path File() { return NotificationsFilePath(dir); }
    // Sets only some of the fields. The sound and the icon names keep the struct's defaults, and
    // the reopening test relies on that when it expects sound, bell and app_icon.
    static NotificationParams Params(int id, int hours, std::string message) {
        NotificationParams p;
        p.id = id;
        p.delayHours = hours;
        p.title = "Dig Drop";
        p.message = std::move(message);
        p.ticker = "Ticker";
        p.vibrate = false;
        p.smallIconColor = {0, 0.5f, 0, 1};
        return p;
    }
};
}  // namespace

TEST_F(StoreTest, ScheduledRemindersSurviveReopeningSoonestFirstAndCancelAllEmptiesTheStore) {
    {
        auto store = OpenNotificationStore(File());
        ASSERT_TRUE(store);
        // The later reminder is stored first, so the order of the list must come from the due
        // times and not from insertion. Its id is one below the largest 32-bit int, and the quotes
        // and semicolon would break an SQL statement built by pasting the text in.
        ASSERT_TRUE(store->Schedule(Params(2147483646, 144, " later, with 'quotes'; and more")));
        ASSERT_TRUE(store->Schedule(Params(0, 72, " soon")));
    }
    auto store = OpenNotificationStore(File());
    ASSERT_TRUE(store);
    auto list = store->List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].params.message, " soon");
    EXPECT_EQ(list[0].params.id, 0);
    const NotificationParams& p = list[1].params;
    EXPECT_EQ(p.id, 2147483646);
    EXPECT_EQ(p.delayHours, 144);
    EXPECT_EQ(p.message, " later, with 'quotes'; and more");
    EXPECT_EQ(p.title, "Dig Drop");
    EXPECT_EQ(p.ticker, "Ticker");
    EXPECT_TRUE(p.sound);
    EXPECT_FALSE(p.vibrate);
    EXPECT_EQ(p.smallIcon, "bell");
    EXPECT_EQ(p.largeIcon, "app_icon");
    EXPECT_FLOAT_EQ(p.smallIconColor.g, 0.5f);
    // Due times are stored in whole seconds and the two were scheduled a moment apart.
    const auto apart = std::chrono::duration_cast<std::chrono::seconds>(list[1].due - list[0].due);
    // 144 less 72 hours is 72 hours, or 259200 seconds. The later reminder was scheduled first, so
    // the gap can fall just short of that and come out as 259199 in whole seconds, hence the
    // tolerance of one.
    EXPECT_NEAR(double(apart.count()), 72.0 * 3600, 1.0);

    store->CancelAll();
    EXPECT_TRUE(store->List().empty());
    EXPECT_TRUE(OpenNotificationStore(File())->List().empty());
}

// A stored due time no clock can hold (the ends of int64, before 1970) is left out with a line.
TEST_F(StoreTest, ARowDueAtAnImpossibleTimeIsLeftOutOfTheList) {
    // This valid row is the pattern for the bad ones: the SQL below copies all its columns except
    // id and due, so the due time is the only thing wrong with them.
    ASSERT_TRUE(OpenNotificationStore(File())->Schedule(Params(1, 24, " tomorrow")));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    for (const char* due : {"-9223372036854775808", "9223372036854775807", "-1", "253402300800"}) {
        const std::string sql =
            std::string(
                "INSERT INTO notifications(id, due, delay_hours, title, message, ticker,"
                " sound, vibrate, lights, small_icon, small_icon_color, large_icon)"
                " SELECT 2, ") +
            due +
            ", delay_hours, title, message, ticker, sound, vibrate, lights, small_icon,"
            " small_icon_color, large_icon FROM notifications WHERE id = 1";
        // Id 2 goes in four times and each insert must succeed, so the table has to accept
        // repeated ids.
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << due;
    }
    sqlite3_close(db);
    // Cleared here so that the four lines counted below, one for each bad row, come from the
    // reopening and the listing alone.
    logLines.clear();
    auto list = OpenNotificationStore(File())->List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].params.id, 1);
    ASSERT_EQ(logLines.size(), 4u);
    EXPECT_NE(logLines[0].find("reminder 2 is due at -9223372036854775808 s, outside the years"),
              std::string::npos)
        << logLines[0];
}

TEST_F(StoreTest, ADamagedFileIsKeptAsideAndAFreshStoreStarted) {
#ifdef __EMSCRIPTEN__
    const bool kinds[] = {false};  // link loops are checked on native file systems only
#else
    const bool kinds[] = {false, true};
#endif
    for (bool loop : kinds) {
        SCOPED_TRACE(loop ? "a link loop" : "text");
        // SetUp runs once for the whole test, so each round has to clear away the files of the one
        // before.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (loop)
            fs::create_symlink(File().filename(), File());
        else
            std::ofstream(File()) << "this is not a database, just some text that is long enough";
        auto store = OpenNotificationStore(File());
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->List().empty());
        EXPECT_TRUE(store->Schedule(Params(1, 72, " again")));
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("notifications.sqlite.damaged-") == 0) ++aside;
        EXPECT_EQ(aside, 1);
        ASSERT_FALSE(logLines.empty());
        // Lines from the first round are still in the vector, so the newest one is looked at.
        EXPECT_NE(logLines.back().find("was damaged"), std::string::npos) << logLines.back();
    }
}

TEST_F(StoreTest, ABatchReplacesTheSeriesInOneStep) {
    auto store = OpenNotificationStore(File());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Schedule(Params(1, 72, " old")));
    // A second connection sees only what has been committed, which is how the test tells a pending
    // batch from a finished one.
    auto reader = OpenNotificationStore(File());  // another process looking at the file
    ASSERT_TRUE(reader);
    {
        NotificationBatch batch(*store);
        // Locals are destroyed in reverse order, so this batch ends first and must not commit; the
        // changes become visible only when the outer one ends.
        NotificationBatch nested(*store);
        store->CancelAll();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(store->Schedule(Params(i, 72 * (i + 1), " new")));
        EXPECT_EQ(store->List().size(), 3u);
        ASSERT_EQ(reader->List().size(), 1u);  // nothing of it is kept yet
    }
    auto list = reader->List();
    ASSERT_EQ(list.size(), 3u);
    // The list runs soonest first with delays of 72, 144 and 216 hours, so the last is 72 * 3.
    EXPECT_EQ(list[2].params.delayHours, 216);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

// A page copies its files to IndexedDB when told a write is on disk: once per write outside a
// batch, once per outermost batch, never for a write that failed.
TEST_F(StoreTest, EachWriteOnDiskIsPassedOnOnceABatchOnceInAll) {
    // Declared before the store because the callback refers to it. The expected counts are 1 after
    // a single Schedule, 2 after a batch of three writes, and 3 after a CancelAll on its own,
    // which is a write like any other.
    int told = 0;
    auto store = OpenNotificationStore(File(), [&] { ++told; });
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Schedule(Params(1, 24, " one")));
    EXPECT_EQ(told, 1);
    {
        NotificationBatch outer(*store);
        NotificationBatch inner(*store);
        store->CancelAll();
        ASSERT_TRUE(store->Schedule(Params(2, 48, " two")));
        ASSERT_TRUE(store->Schedule(Params(3, 72, " three")));
    }
    EXPECT_EQ(told, 2);
    store->CancelAll();
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(store->List().empty());
}
