// The wallet: the one coin balance, its bounds, and the same reading in every scene.
#include "flow/wallet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "cli/game_setup.h"
#include "flow/coin_display.h"
#include "gameplay/level_fixture.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/widgets.h"

using namespace level_test;

namespace {

// Runs credits and spends against a stored balance and checks what each leaves behind: the answer,
// the balance read back, the stored keys and the money-change events. The fixture listens to
// GameManager::OnMoneyChange for the length of a test, so the table test can compare the events of
// one row at a time. The second test loads a menu scene and a level over the same stored negative
// balance and compares what their displays show.
class WalletTest : public LevelTest {
protected:
    std::vector<int> events;
    int token = 0;
    void SetUp() override {
        LevelTest::SetUp();
        token = GameManager::OnMoneyChange.Add([this](int m) { events.push_back(m); });
    }
    void TearDown() override {
        // The handler captures this fixture and the event is a static member, so a handler left
        // behind would write into a destroyed vector on a later change.
        GameManager::OnMoneyChange.Remove(token);
        LevelTest::TearDown();
    }
    // Counts lines, not occurrences: a line holding the part twice adds one.
    int LinesWith(const std::string& part) const {
        return int(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
};

enum class Op { Credit, Spend };
enum class Stored { None, Int, Text };

struct Row {
    const char* what;
    Stored stored;
    int before;  // the stored int, when Stored::Int
    Op op;
    int amount;
    bool pays;  // Spend's answer; a credit always goes through
    int after;  // the balance afterwards
};

// Each operation carries a claim record, as the shop and the pop-ups do: it is stored with the
// coins exactly when the coins move.
TEST_F(WalletTest, CreditsAndSpendsStayWithinZeroAndIntMaxAndStoreTheirRecordWithTheCoins) {
    // At the top, 2147483000 + 1000 would be 353 over INT_MAX, so the result stops at INT_MAX. A
    // stored -5 is replaced before the sum: a credit of 10 gives 50000 + 10 = 50010, and a spend
    // of 500 gives 49500.
    const Row rows[] = {
        {"fresh install", Stored::None, 0, Op::Credit, 0, true, 50000},
        {"daily gift at the top", Stored::Int, 2147483000, Op::Credit, 1000, true, INT_MAX},
        {"credit at the top", Stored::Int, INT_MAX, Op::Credit, INT_MAX, true, INT_MAX},
        {"one below the top", Stored::Int, INT_MAX - 1, Op::Credit, 1, true, INT_MAX},
        {"negative credit", Stored::Int, 100, Op::Credit, -50, true, 100},
        {"negative credit at zero", Stored::Int, 0, Op::Credit, INT_MIN, true, 0},
        {"stored negative", Stored::Int, -5, Op::Credit, 10, true, 50010},
        {"stored text", Stored::Text, 0, Op::Credit, 0, true, 50000},
        {"exact price", Stored::Int, 500, Op::Spend, 500, true, 0},
        {"one short", Stored::Int, 499, Op::Spend, 500, false, 499},
        {"free at zero", Stored::Int, 0, Op::Spend, 0, true, 0},
        {"negative price", Stored::Int, 100, Op::Spend, -1, false, 100},
        {"lowest price", Stored::Int, 100, Op::Spend, INT_MIN, false, 100},
        {"all of it", Stored::Int, INT_MAX, Op::Spend, INT_MAX, true, 0},
        {"stored negative pays from the start", Stored::Int, -5, Op::Spend, 500, true, 49500},
        {"short of the start", Stored::Int, -5, Op::Spend, 50001, false, 50000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Also removes the last row's "Claimed", so the HasKey check below speaks for this row
        // alone.
        dd::PlayerPrefs::DeleteAll();
        if (r.stored == Stored::Int) dd::PlayerPrefs::SetInt(kMoneyKey, r.before);
        if (r.stored == Stored::Text) dd::PlayerPrefs::SetString(kMoneyKey, "lots");
        events.clear();
        dd::PrefBatch record;
        record.SetInt("Claimed", 1);
        // Stays true for a credit, matching the true in the pays column of the credit rows.
        bool paid = true;
        if (r.op == Op::Credit) {
            EXPECT_EQ(CreditCoins(r.amount, record), r.after);
        } else
            paid = SpendCoins(r.amount, record);
        EXPECT_EQ(paid, r.pays);
        EXPECT_EQ(CoinBalance(), r.after);
        EXPECT_EQ(dd::PlayerPrefs::HasKey("Claimed"), r.pays);
        if (r.pays) {
            // The fallback of -1 equals no expected balance, so a key that was not written fails
            // here.
            EXPECT_EQ(dd::PlayerPrefs::GetInt(kMoneyKey, -1), r.after);
            // One event, carrying the new balance and not the amount. It is expected even when
            // nothing changes, as for a credit of -50 on 100.
            EXPECT_EQ(events, std::vector<int>{r.after});
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}

// A stored -5: the menu's coin display and a level's wallet and display read the same starting
// balance, each read saying why.
TEST_F(WalletTest, ANegativeStoredBalanceReadsAsTheStartingBalanceInTheMenuAndInALevel) {
    dd::SceneFileSource source;
    dd::cli::RegisterAllComponents();
    engine.scenes().SetSource(&source);
    engine.scenes().SetBuildList({"Loader", "lvl 1"});
    dd::PlayerPrefs::SetInt("SessionCount", 3);
    dd::PlayerPrefs::SetInt(kMoneyKey, -5);
    // ASSERT_TRUE needs a void function and on failure leaves only this lambda, not the test.
    auto load = [&](const char* scene) {
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene, error)) << error;
        Frame();
    };
    auto displays = [&] {
        std::vector<std::string> texts;
        for (CoinDisplay* d : engine.FindObjectsOfType<CoinDisplay>())
            if (d->moneyText) texts.push_back(d->moneyText->text);
        return texts;
    };
    load("Loader");
    // With no display found, the loop below would pass without checking anything.
    ASSERT_FALSE(displays().empty());
    for (const std::string& t : displays()) EXPECT_EQ(t, "50000$");
    load("lvl 1");
    ASSERT_TRUE(GameManager::Instance());
    EXPECT_EQ(GameManager::Instance()->wallet.Money(), 50000);
    ASSERT_FALSE(displays().empty());
    for (const std::string& t : displays()) EXPECT_EQ(t, "50000$");
    // The log is not cleared between the two loads, so lines from both scenes count together.
    EXPECT_GE(LinesWith("\"Money\" holds -5, using 50000"), 2);
    EXPECT_EQ(dd::PlayerPrefs::GetInt(kMoneyKey), -5);  // kept until the next change
}

}  // namespace
