// The game manager: the goal, the win and the unlock, and its view of the wallet.
#include "flow/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/prefs/player_prefs.h"

#include "flow/loader.h"
#include "flow/logo.h"
#include "flow/pref_handler.h"
#include "gameplay/level_fixture.h"

using namespace level_test;

namespace {
// A level as a scene file builds it: the game manager first, then `balls` sleeping balls, every
// tree built before the first Awake.
GameManager* BuildLevel(dd::Engine& e, int balls, bool autoBalls = true, int levelGoal = 20) {
    // The engine owns these objects, so the returned manager pointer must not be used after `e`
    // goes out of scope.
    std::vector<dd::GameObject*> roots{e.CreateObjectForBuilding("GameManager")};
    auto* manager = roots.back()->AddComponent<GameManager>();
    // Both fields are set before FinishBuilding because the creation work runs inside it, and the
    // tests read the goal as soon as this helper returns.
    manager->autoBalls = autoBalls;
    manager->levelGoal = levelGoal;
    for (int i = 0; i < balls; ++i) {
        roots.push_back(e.CreateObjectForBuilding("Ball"));
        roots.back()->AddComponent<Ball>();
    }
    e.FinishBuilding(roots);
    return manager;
}

// Records what the static events report during a test. The events outlive the fixture, so each
// handler is added in SetUp and taken off by its token in TearDown; a handler left behind would
// write into the vectors of a fixture that is gone.
class GameManagerTest : public LevelTest {
protected:
    std::vector<int> moneyEvents, wins;
    int moneyToken = 0, winToken = 0;
    void SetUp() override {
        LevelTest::SetUp();
        moneyToken = GameManager::OnMoneyChange.Add([this](int m) { moneyEvents.push_back(m); });
        winToken = GameManager::OnWin.Add([this](int points) { wins.push_back(points); });
    }
    void TearDown() override {
        GameManager::OnMoneyChange.Remove(moneyToken);
        GameManager::OnWin.Remove(winToken);
        LevelTest::TearDown();
    }
};
}  // namespace

TEST_F(GameManagerTest, TheGoalIsEightTenthsOfTheBallsTruncatedAtCreationAndOnTheFirstFrame) {
    // Ball count and expected goal: 7 balls give 5.6, cut to 5; 12 give 9.6, cut to 9; a single
    // ball gives 0.8, so its goal is 0.
    const std::pair<int, int> cases[] = {{25, 20}, {7, 5}, {10, 8}, {12, 9},
                                         {5, 4},   {3, 2}, {1, 0}};
    for (auto [balls, goal] : cases) {
        // A fresh engine per case, so the manager of the last case is gone before the next is
        // built; a second live manager would skip its creation work.
        dd::Engine e;
        GameManager* manager = BuildLevel(e, balls);
        EXPECT_EQ(manager->GetGoal(), goal) << balls;
        e.Tick(1.0f / 60);
        EXPECT_EQ(manager->GetGoal(), goal) << balls;
    }
    // A goal entered in the scene lasts until the first frame.
    GameManager* manual = BuildLevel(engine, 10, false, 3);
    EXPECT_EQ(manual->GetGoal(), 3);
    Frame();
    // The first frame counts again and replaces the entered 3 with eight tenths of 10 balls.
    EXPECT_EQ(manual->GetGoal(), 8);
}

TEST_F(GameManagerTest, CreationMakesTheLoaderAndALogoControllerEveryTime) {
    BuildLevel(engine, 2);
    ASSERT_TRUE(Loader::instance);
    EXPECT_EQ(Loader::instance->gameObject().name(), "Loader");
    EXPECT_EQ(Logo::instance->gameObject().name(), "Logo Controller");
    // Kept from before the second build, to show that the same loader is still registered
    // afterwards.
    dd::Ref<Loader> loader = Loader::instance;
    BuildLevel(engine, 2);  // a second manager: unregistered, no creation work
    EXPECT_EQ(Loader::instance, loader);
    EXPECT_EQ(
        std::count(logLines.begin(), logLines.end(),
                   "[Singleton] Trying to instantiate a second instance of a singleton class"),
        1);
}

TEST_F(GameManagerTest, WinningTheFrontierUnlocksTheNextLevelOnlyOnce) {
    struct Case {
        int stored, current, after;
    };
    // The frontier unlocks; a replayed older level does not; nor does winning it again.
    for (Case c : {Case{4, 4, 5}, Case{5, 4, 5}, Case{7, 3, 7}}) {
        dd::Engine e;
        PrefHandler::SetTotalUnlockedLevels(c.stored);
        GameManager::Currentlevel = c.current;
        GameManager* manager = BuildLevel(e, 10);
        manager->PlayerWon(9);
        // The second win and the loss that follows must both be ignored: the first result of a
        // level stands.
        manager->PlayerWon(9);
        manager->PlayerLost();
        EXPECT_EQ(PrefHandler::TotalUnlockedLevels(), c.after) << c.stored << " " << c.current;
        EXPECT_TRUE(manager->won);
        EXPECT_FALSE(manager->lost);
    }
    // Six PlayerWon calls over three engines, but one event from each manager.
    EXPECT_EQ(wins, (std::vector<int>{9, 9, 9}));  // once per level
}

TEST_F(GameManagerTest, TheWinReachesTheAdvertisingRulesOnceAfterOneAndAHalfSeconds) {
    // The fake is in place before the level is built, so it also hears the page call of the first
    // frame.
    FakeAds* ads = MakeAds();
    GameManager::Currentlevel = 4;  // the rules hear the level's own number
    GameManager* manager = BuildLevel(engine, 10);
    Frame();
    EXPECT_EQ(ads->calls, std::vector<std::string>{Page(PageType::InGame) + " (4, 0)"});
    manager->PlayerWon(8);
    manager->PlayerWon(8);
    // 1.4 seconds is just short of the delay and the next 0.2 passes it. The last two seconds
    // would show a second pair of calls if the repeated win had started its own timer.
    RunFor(1.4f);
    EXPECT_EQ(ads->calls.size(), 1u);
    RunFor(0.2f);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{Page(PageType::InGame) + " (4, 0)",
                                                    Action(Actiontype::Lvl_Win) + " (4, 0)",
                                                    Page(PageType::LCPage) + " (4, 0)"}));
    RunFor(2);
    EXPECT_EQ(ads->calls.size(), 3u);
}

TEST_F(GameManagerTest, TheWalletStartsAt50000AndPaysRewardsAndPurchases) {
    GameManager* manager = BuildLevel(engine, 10);
    EXPECT_EQ(manager->wallet.Money(), 50000);
    EXPECT_EQ(moneyEvents, std::vector<int>{50000});

    manager->PlayerWon(9);
    // A reward pays the points of the win times the multiplier: 9 x 1 makes 50009, then 9 x 5 adds
    // 45 for 50054.
    manager->GetReward(1);
    EXPECT_EQ(manager->wallet.Money(), 50009);
    manager->GetReward(5);
    EXPECT_EQ(manager->wallet.Money(), 50054);

    manager->wallet.SetMoney(499);
    moneyEvents.clear();
    // CanBuy also pays: when the balance covers the price it takes the money at once. A refusal,
    // here one coin short, changes nothing and sends no event.
    EXPECT_FALSE(manager->wallet.CanBuy(500));
    EXPECT_EQ(manager->wallet.Money(), 499);
    EXPECT_TRUE(moneyEvents.empty());
    manager->wallet.SetMoney(500);
    EXPECT_TRUE(manager->wallet.CanBuy(500));
    EXPECT_EQ(manager->wallet.Money(), 0);
    EXPECT_EQ(moneyEvents, (std::vector<int>{500, 0}));
}

TEST_F(GameManagerTest, EveryChangeIsStoredAtOnceAndASecondManagerWritesNothing) {
    GameManager* manager = BuildLevel(engine, 2);
    GameManager* second = BuildLevel(engine, 2);
    // If this manager ever stored its balance, the 0 would overwrite the player's real money;
    // closing and destroying it below must leave the stored value alone.
    EXPECT_EQ(second->wallet.Money(), 0);  // never loaded

    manager->wallet.SetMoney(1234);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), 1234);
    manager->PlayerWon(2);
    manager->GetReward(3);
    // 1234 plus 2 points times 3.
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), 1240);
    second->CloseGame();
    engine.Destroy(&second->gameObject());
    Frame();
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), 1240);
    engine.Destroy(&manager->gameObject());
    Frame();
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), 1240);
}

// Stored counts at the ends of int: arithmetic stops at the bound instead of wrapping, and a
// balance that cannot be right falls back with a log line.
TEST_F(GameManagerTest, StoredCountsAtTheBoundsSaturateAndNegativeMoneyFallsBack) {
    constexpr int kMax = std::numeric_limits<int>::max();
    {
        // The inner scope destroys this engine first, so the stored balance is read after its
        // manager is gone and the manager built further down is the only one.
        dd::Engine e;
        PrefHandler::SetTotalUnlockedLevels(kMax);
        GameManager::Currentlevel = kMax;
        dd::PlayerPrefs::SetInt("Money", kMax - 3);
        GameManager* manager = BuildLevel(e, 10);
        manager->PlayerWon(9);
        EXPECT_EQ(PrefHandler::TotalUnlockedLevels(), kMax);  // not wrapped, not reset to 1
        // Both steps would overflow: 9 times the largest int, then adding that to a balance only 3
        // below the bound.
        manager->GetReward(kMax);
        EXPECT_EQ(manager->wallet.Money(), kMax);
    }
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Money"), kMax);

    // Cleared so that the count at the end sees only the lines of the build below.
    logLines.clear();
    dd::PlayerPrefs::SetInt("Money", -17);
    dd::Engine e;
    GameManager* manager = BuildLevel(e, 10);
    EXPECT_EQ(manager->wallet.Money(), 50000);
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) {
                                return line.find("\"Money\" holds -17, using 50000") !=
                                       std::string::npos;
                            }),
              1);
}
