// The reminder series scheduled at each start of the game.
#include "popups/notification_handler.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/wall_clock.h"
#include "platform/services/notifications.h"
#include "retention_fixture.h"

using namespace retention_test;
using dd::services::Notifications;

namespace {
class ReminderTest : public RetentionTest {
protected:
    // The notification list and the handler's Instance outlive a single engine, so both are
    // cleared to keep one test's reminders and handler out of the next.
    void SetUp() override {
        RetentionTest::SetUp();
        dd::services::InstallNotifications(nullptr);
        NotificationHandler::Instance = {};
    }
    void TearDown() override {
        dd::services::InstallNotifications(nullptr);
        RetentionTest::TearDown();
    }
    // A start of the game: a fresh engine's first scene with the handler and `texts`.
    void Start(std::vector<std::string> texts) {
        // The engine lives only for this call, so each Start is like a new run of the game; what
        // was scheduled stays in Notifications().
        dd::Engine e;
        dd::GameObject* o = e.CreateObjectForBuilding("Reminders");
        // The texts must be in place before FinishBuilding, as there is no tick afterwards in
        // which the handler could pick them up.
        o->AddComponent<NotificationHandler>()->Allnotificaiontexts = std::move(texts);
        e.FinishBuilding(*o);
    }
    static std::vector<std::string> Texts(int n) {
        std::vector<std::string> t;
        for (int i = 0; i < n; ++i) t.push_back("text " + std::to_string(i));
        return t;
    }
};
}  // namespace

TEST_F(ReminderTest, OneReminderPerTextEverySeventyTwoHoursWithTheFullParameterSet) {
    auto before = dd::wall_clock::Now();
    Start(Texts(3));
    auto list = Notifications().List();
    ASSERT_EQ(list.size(), 3u);
    // A set drops duplicates, so three entries at the end prove that no two reminders share an id.
    std::set<int> ids;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& p = list[i].params;
        EXPECT_EQ(p.delayHours, 72 * int(i + 1));
        // The handler puts a space in front of each text.
        EXPECT_EQ(p.message, " text " + std::to_string(i));
        EXPECT_EQ(p.title, "Dig Test");
        EXPECT_EQ(p.ticker, "Ticker");
        EXPECT_TRUE(p.sound && p.vibrate && p.lights);
        EXPECT_EQ(p.largeIcon, "app_icon");
        EXPECT_FLOAT_EQ(p.smallIconColor.g, 0.5f);
        EXPECT_GE(p.id, 0);
        // The start came slightly after `before`, so the difference is a little over 72, 144 or
        // 216 hours; the cast to whole hours cuts off the excess.
        auto due = std::chrono::duration_cast<std::chrono::hours>(list[i].due - before).count();
        EXPECT_EQ(due, 72 * int(i + 1));
        ids.insert(p.id);
    }
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(ReminderTest, TextsBeyondTheFourteenthAreNotScheduledAndANewStartReplacesTheSeries) {
    Start(Texts(20));
    auto first = Notifications().List();
    ASSERT_EQ(first.size(), 14u);
    // The fourteenth reminder is due after 14 * 72 = 1008 hours.
    EXPECT_EQ(first.back().params.delayHours, 1008);

    dd::wall_clock::Advance(std::chrono::hours(5));
    Start({"only"});
    // The clock shift is shared by the process, so it is undone as soon as the second start has
    // used it.
    dd::wall_clock::Reset();
    auto second = Notifications().List();
    // One entry and not fifteen: the new series replaces the old one instead of adding to it.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].params.message, " only");
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::minutes>(second[0].due - first[0].due).count(),
        5 * 60);  // counted from the latest start

    // A start without texts still clears the series left by the one before.
    Start({});
    EXPECT_TRUE(Notifications().List().empty());
}

TEST_F(ReminderTest, StopnotificationResetsTheStoredIndex) {
    dd::PlayerPrefs::SetInt("Notificationtimerindex", 6);
    Start(Texts(1));
    // An ordinary start leaves the stored index alone; only the flag set next brings it back to 0.
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Notificationtimerindex"), 6);
    dd::PlayerPrefs::SetInt("Stopnotification", 1);
    Start(Texts(1));
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Notificationtimerindex"), 0);
    // The flag resets the index but does not keep the reminder from being scheduled.
    EXPECT_EQ(Notifications().List().size(), 1u);
}
