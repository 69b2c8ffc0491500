// The reward pages of the shipped scenes, driven the way their buttons and the advertising rules
// drive them: which one the menu opens, what each claim credits and toasts, and the offers of the
// level scenes.
#include <gtest/gtest.h>
#include <climits>

#include <glm/vec2.hpp>
#include <map>

#include "ads/add_coins.h"
#include "ads/popup_slots.h"
#include "cli/game_setup.h"
#include "cli/wiring.h"
#include "gameplay/level_fixture.h"
#include "platform/core/report_line.h"
#include "platform/core/wall_clock.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/widgets.h"
#include "popups/coins_added_popup.h"
#include "popups/daily_gift_page.h"
#include "popups/date_controller.h"
#include "popups/date_stamp.h"
#include "popups/gift_box_popup.h"
#include "popups/menu_rewards.h"
#include "popups/offline_earnings_page.h"
#include "popups/watch_to_unlock_popup.h"
#include "popups/welcome_gift_page.h"
#include "shop/ball_data.h"

using namespace level_test;

namespace {

// The advertising layer stood in, with a toast line that reports as the real one does.
struct ToastingAds : FakeAds {
    void ShowToast(std::string msg) override { dd::report::Line("toast " + msg); }
};

// Runs the reward pages of the shipped scenes under a clock the tests can move. A launch is played
// by setting stored stamps, moving the clock, clearing MenuRewards::handledThisRun and loading the
// menu; the outcome is read from the report lines, the pages' texts and the stored money.
class RewardPopUpsTest : public LevelTest {
protected:
    dd::SceneFileSource source;
    std::vector<std::string> lines;  // report lines
    int listener = 0;

    void SetUp() override {
        LevelTest::SetUp();
        dd::cli::RegisterAllComponents();
        dd::cli::InstallRoomHooks();
        engine.scenes().SetSource(&source);
        engine.scenes().SetBuildList({"Loader", "lvl 1"});
        listener = dd::report::AddListener([this](const std::string& l) { lines.push_back(l); });
        // This flag is static and survives from one test to the next. Left true, it would make the
        // first menu of this test open nothing.
        MenuRewards::handledThisRun = false;
        dd::wall_clock::Reset();
        dd::log::SetEnabled(true);  // an advertising manager of an earlier test may have put it off
    }
    void TearDown() override {
        dd::cli::RemoveRoomHooks();
        dd::report::RemoveListener(listener);
        dd::wall_clock::Reset();
        LevelTest::TearDown();
    }

    // Also used to go back to a scene already loaded. The extra frame lets the new scene's
    // components run before the caller looks at them.
    void Load(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(scene, error)) << error;
        Frame();
    }
    // A later launch, its welcome gift claimed, whose stamps were written `hours` ago.
    void StampedHoursAgo(double hours) {
        dd::PlayerPrefs::SetInt("SessionCount", 4);
        dd::PlayerPrefs::SetInt("WelcomeGiftClaimed", 1);
        // The stamps are written at the present time and the clock is then moved on, so everything
        // else that reads the clock agrees with them. For 25 hours it moves by 90000 seconds.
        const auto then = dd::wall_clock::Now();
        dd::PlayerPrefs::SetString("DailyGiftLastTime", EncodeLocalDate(then));
        dd::PlayerPrefs::SetString("OfflineEarningsLastTime", EncodeLocalDate(then));
        dd::wall_clock::Advance(std::chrono::seconds(int64_t(hours * 3600)));
    }
    bool Saw(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Keeps the lines that begin with the pop-up prefix, so toasts and other reports do not
    // disturb a comparison of what opened and closed.
    std::vector<std::string> PopUpLines() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind("popup ", 0) == 0) out.push_back(l);
        return out;
    }
    // A new installation has no stored money yet; the default stands for its starting balance.
    int Money() { return dd::PlayerPrefs::GetInt("Money", 50000); }
    ToastingAds* MakeAds() {
        auto* ads = engine.CreateObject("Ads")->AddComponent<ToastingAds>();
        AdManager::instance = ads;
        return ads;
    }
};

}  // namespace

// ---------------------------------------------------------------- the menu's choice

// A stored stamp for the table below: so many hours ago (negative: ahead of the clock), absent, or
// a text of its own.
struct Stamp {
    double hours = 0;
    const char* text = nullptr;
    bool absent = false;
};
const Stamp kAbsent{.absent = true};
Stamp Ago(double hours) {
    return {.hours = hours};
}
Stamp Text(const char* text) {
    return {.text = text};
}

// One absence, one page: which page the first menu arrival opens, and for how much, from the
// three moments the game keeps (the daily gift's stamp, the offline stamp, the last leaving).
TEST_F(RewardPopUpsTest, TheMenuOpensAtMostOneRewardPagePerAbsence) {
    // The three stamps are given in the order daily gift, offline earnings, last leaving. An
    // amount of 0 for the welcome gift is a filler, as its amount is not checked here.
    struct Case {
        const char* what;
        Stamp daily, offline, left;
        const char* page;                       // the class of the page opened, or nullptr
        int amount;                             // its coins on offer
        std::vector<const char*> renewed = {};  // stamps written again at this arrival
    };
    const char* const kDaily = "DailyGiftLastTime";
    const char* const kOffline = "OfflineEarningsLastTime";
    const char* const kLeft = "GameLeftLastTime";
    // The absence counts from the latest of the usable moments. With stamps 10, 10 and 2.5 hours
    // old it is 2.5 hours: two whole hours at 200 coins give 400. Twelve hours are cut to five and
    // give 1000; a day away brings the daily gift instead. A stamp ahead of the clock stops both
    // pages at that arrival, while a damaged daily stamp rules out just its own page, so the
    // offline page still pays. A damaged leaving stamp falls back on the other two: four hours,
    // 800 coins.
    const Case cases[] = {
        {"first launch", kAbsent, kAbsent, kAbsent, "WelcomeGiftPage", 0},
        {"a first launch left before CLAIM", Ago(30), Ago(30), Ago(29), "WelcomeGiftPage", 0},
        {"a day away", Ago(25), Ago(25), kAbsent, "DailyGiftPage", 1000},
        {"a minute after the daily gift opened", Ago(0.02), Ago(25.02), kAbsent, nullptr, 0},
        {"three hours played, left a minute ago", Ago(3), Ago(3), Ago(0.02), nullptr, 0},
        {"left two and a half hours ago", Ago(10), Ago(10), Ago(2.5), "OfflineEarningsPage", 400},
        {"twelve hours away", Ago(12), Ago(12), kAbsent, "OfflineEarningsPage", 1000},
        {"half an hour away", Ago(0.5), Ago(0.5), kAbsent, nullptr, 0},
        {"both a year ahead", Ago(-8760), Ago(-8760), kAbsent, nullptr, 0, {kDaily, kOffline}},
        {"offline stamp ahead", Ago(3), Ago(-2), kAbsent, nullptr, 0, {kOffline}},
        {"left ahead", Ago(5), Ago(5), Ago(-3), nullptr, 0, {kLeft}},
        {"daily stamp ahead", Ago(-1), Ago(30), kAbsent, nullptr, 0, {kDaily}},
        {"daily stamp damaged",
         Text("yesterday"),
         Ago(30),
         kAbsent,
         "OfflineEarningsPage",
         1000,
         {kDaily}},
        {"daily stamp beyond 2262",
         Text("9223372036854775807"),
         Ago(30),
         kAbsent,
         "OfflineEarningsPage",
         1000,
         {kDaily}},
        {"offline stamp damaged", Ago(3), Text("12:00"), kAbsent, nullptr, 0, {kOffline}},
        {"left stamp damaged", Ago(4), Ago(4), Text("-"), "OfflineEarningsPage", 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one engine, so whatever the row before left behind has to go:
        // preferences, report lines, the flag of the run and the clock.
        dd::PlayerPrefs::DeleteAll();
        lines.clear();
        MenuRewards::handledThisRun = false;
        dd::wall_clock::Reset();
        // The setup depends on the wording of the row labels here and just below. Renaming either
        // of those two rows in the table changes what is stored for it.
        const bool fresh = std::string(c.what) == "first launch";
        if (!fresh) dd::PlayerPrefs::SetInt("SessionCount", 4);
        if (!fresh && std::string(c.what) != "a first launch left before CLAIM")
            dd::PlayerPrefs::SetInt("WelcomeGiftClaimed", 1);
        const auto now = dd::wall_clock::Now();
        std::map<std::string, std::string> before;
        const std::pair<const char*, Stamp> stamps[] = {
            {kDaily, c.daily}, {kOffline, c.offline}, {kLeft, c.left}};
        for (const auto& [key, stamp] : stamps) {
            if (stamp.absent) continue;
            // Negative hours turn the subtraction round: -2 gives a stamp 7200 seconds ahead of
            // now. The text is kept so that a renewed stamp can be told from the one written here.
            before[key] =
                stamp.text
                    ? stamp.text
                    : EncodeLocalDate(now - std::chrono::seconds(int64_t(stamp.hours * 3600)));
            dd::PlayerPrefs::SetString(key, before[key]);
        }
        Load("Loader");
        RunFor(1);
        std::vector<std::string> opened;
        if (c.page) opened.push_back(std::string("popup ") + c.page + " open");
        // An exact comparison, so a second page opened on top of the right one fails as well.
        EXPECT_EQ(PopUpLines(), opened);
        const std::string page = c.page ? c.page : "";
        if (page == "DailyGiftPage") {
            EXPECT_EQ(DailyGiftPage::Instance->RewardValueTxt->text, std::to_string(c.amount));
        }
        if (page == "OfflineEarningsPage") {
            EXPECT_EQ(OfflineEarningsPage::Instance->CoinsTxt->text, std::to_string(c.amount));
        }
        // A renewed stamp has to differ from the stored text, be readable, and lie within five
        // seconds of the present. The small margin covers the second just run.
        for (const char* key : c.renewed) {
            EXPECT_NE(dd::PlayerPrefs::GetString(key, ""), before[key]) << key;
            auto at = DecodeLocalDate(dd::PlayerPrefs::GetString(key, ""));
            ASSERT_TRUE(at) << key;
            EXPECT_LT(std::abs(LocalSpan(*at, dd::wall_clock::Now()).TotalSeconds()), 5) << key;
        }
        if (!c.renewed.empty()) {
            EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
                return l.find("; it counts from now") != std::string::npos;
            }));
        }
        // Later menu arrivals of the run open nothing.
        lines.clear();
        // The flag is not cleared this time, so this is a second visit within the same run.
        Load("Loader");
        RunFor(1);
        EXPECT_EQ(PopUpLines(), std::vector<std::string>{});
    }
}

// The clock moved back pays nothing; each jump forward opens at most one page, however long.
TEST_F(RewardPopUpsTest, AClockSetBackPaysNothingAndEachJumpForwardPaysAtMostOnePage) {
    dd::PlayerPrefs::SetInt("WelcomeGiftClaimed", 1);
    Load("Loader");  // the first launch's stamps
    struct Jump {
        double hours;
        const char* page;  // what the next launch opens, or nullptr
    };
    // The hours are counted from the end of the previous step, where the player leaves. The step
    // of 3 hours pays 600 and the step of 2 hours pays 400, while 1000 hours still bring one daily
    // gift. After a step back the stamps lie ahead of the clock and are renewed, so the step of 0
    // hours that follows finds nothing to pay.
    const Jump jumps[] = {
        {-48, nullptr},
        {0, nullptr},             // set back two days, then a restart
        {1000, "DailyGiftPage"},  // forward six weeks: one gift
        {0.02, nullptr},
        {0.5, nullptr},
        {3, "OfflineEarningsPage"},  // three hours after the daily gift opened
        {0.02, nullptr},
        {-1000, nullptr},
        {1000, "DailyGiftPage"},  // back and forth: still one page a jump
        {2, "OfflineEarningsPage"},
        {26, "DailyGiftPage"},
    };
    int credited = 0, expected = 0;
    for (const Jump& j : jumps) {
        SCOPED_TRACE(j.hours);
        dd::wall_clock::Advance(std::chrono::seconds(int64_t(j.hours * 3600)));
        lines.clear();
        // Clearing the flag is what makes the next load count as a new launch.
        MenuRewards::handledThisRun = false;
        const int money = Money();
        Load("Loader");
        RunFor(1);
        std::vector<std::string> opened;
        if (j.page) opened.push_back(std::string("popup ") + j.page + " open");
        ASSERT_EQ(PopUpLines(), opened);
        if (DailyGiftPage::Instance->IsOpen()) {
            DailyGiftPage::Instance->ClaimBtnClick();
            expected += 1000;
        }
        if (OfflineEarningsPage::Instance->IsOpen()) {
            // The sum expected here comes from the page itself, so comparing it with the credit
            // proves only that the page pays what it shows. The fixed total after the loop checks
            // the amounts themselves.
            expected += OfflineEarningsPage::Instance->offlineEarningcount;
            OfflineEarningsPage::Instance->ClaimBtnClick();
        }
        credited += Money() - money;
        // Stamps the leaving time, so the next jump is measured from here and not from the last
        // page opened.
        DateController::SetGameLeftLastTime();  // the player leaves
    }
    EXPECT_EQ(credited, expected);
    EXPECT_EQ(expected, 1000 + 600 + 1000 + 400 + 1000);
}

TEST_F(RewardPopUpsTest, FirstLaunchStampsBothTimesAndLaterLaunchesLeaveThemAlone) {
    Load("Loader");
    const std::string daily = dd::PlayerPrefs::GetString("DailyGiftLastTime", "");
    const std::string offline = dd::PlayerPrefs::GetString("OfflineEarningsLastTime", "");
    ASSERT_TRUE(DecodeLocalDate(daily));
    ASSERT_TRUE(DecodeLocalDate(offline));

    // The daily key is removed while the offline key stays. Since the daily key does not come
    // back, a missing offline key alone is what marks a first launch.
    dd::PlayerPrefs::DeleteKey("DailyGiftLastTime");
    dd::wall_clock::Advance(std::chrono::hours(2));
    Load("Loader");
    EXPECT_FALSE(dd::PlayerPrefs::HasKey("DailyGiftLastTime"));  // only the offline key is tested
    EXPECT_EQ(dd::PlayerPrefs::GetString("OfflineEarningsLastTime", ""), offline);
}

TEST_F(RewardPopUpsTest, ADamagedStampIsAnErrorToTheQueryAndTheMenuCountsItFromNow) {
    StampedHoursAgo(30);
    dd::PlayerPrefs::SetString("DailyGiftLastTime", "yesterday");
    Load("Loader");
    ASSERT_TRUE(DateController::Instance);
    // Written a second time because loading the menu may already have renewed the stamp; the query
    // below has to meet the damaged text.
    dd::PlayerPrefs::SetString("DailyGiftLastTime", "yesterday");
    EXPECT_FALSE(DateController::Instance->GetTimeSpanDifference_DailyGift());
    EXPECT_EQ(dd::PlayerPrefs::GetString("DailyGiftLastTime", ""), "yesterday");  // not rewritten
    RunFor(1);
    // The daily gift could not be judged; the offline earnings still are (30 hours: five paid).
    EXPECT_EQ(PopUpLines(), std::vector<std::string>{"popup OfflineEarningsPage open"});
    EXPECT_EQ(OfflineEarningsPage::Instance->offlineEarningcount, 1000);
    EXPECT_TRUE(DecodeLocalDate(dd::PlayerPrefs::GetString("DailyGiftLastTime", "")));
}

// ---------------------------------------------------------------- timed rewards

TEST_F(RewardPopUpsTest, OfflineEarningsPayWholeHoursUpToFive) {
    Load("Loader");
    OfflineEarningsPage& page = *OfflineEarningsPage::Instance;
    // Part hours are dropped and whole ones pay 200 each up to five: 0.99 gives 0, 2.5 gives 2 x
    // 200 = 400, and 12 pays the same 1000 as 5.
    const std::map<double, int> pay{{0.99, 0}, {2.5, 400}, {3, 600}, {5, 1000}, {12, 1000}};
    for (auto [hours, coins] : pay) {
        page.Open(hours);
        EXPECT_EQ(page.offlineEarningcount, coins) << hours;
        EXPECT_EQ(page.CoinsTxt->text, std::to_string(coins));
    }
    // Opening renewed the stamp.
    EXPECT_LT(
        std::abs(DateController::Instance->GetTimeSpanDifference_OfflineEarnings()->TotalSeconds()),
        1);
}

TEST_F(RewardPopUpsTest, ADailyClaimCreditsAndToastsOnceAndThePageClosesLater) {
    StampedHoursAgo(25);
    Load("Loader");
    RunFor(1);
    DailyGiftPage& page = *DailyGiftPage::Instance;
    ASSERT_TRUE(page.IsOpen());
    EXPECT_EQ(page.RewardValueTxt->text, "1000");
    EXPECT_LT(std::abs(DateController::Instance->GetTimeSpanDifference_DailyGift()->TotalSeconds()),
              1);

    page.ClaimBtnClick();
    page.ClaimBtnClick();  // the page is closing: no second credit
    page.ClaimVideoBtnClick();
    EXPECT_EQ(Money(), 51000);
    EXPECT_TRUE(Saw("toast 1000 coins added successfully"));
    EXPECT_TRUE(page.CoinEffect->activeSelf());
    // The close comes between 1.4 and 1.6 seconds after the claim. Until then the page is still
    // up, which is why the repeated clicks above have to be ignored.
    RunFor(1.4f);
    EXPECT_TRUE(page.IsOpen());
    RunFor(0.2f);
    EXPECT_FALSE(page.IsOpen());
    EXPECT_TRUE(Saw("popup DailyGiftPage close"));

    // Opened again before the delayed close of a claim: it stays open, with a new claim to make.
    page.Open();
    page.ClaimBtnClick();
    page.Open();
    // Longer than the delay of the close, so a close left over from the earlier claim would show
    // here.
    RunFor(2);
    EXPECT_TRUE(page.IsOpen());
    page.ClaimBtnClick();
    // The 51000 from before plus two claims of 1000, one before and one after the page was opened
    // again.
    EXPECT_EQ(Money(), 53000);
}

TEST_F(RewardPopUpsTest, ADoubleClaimDoublesOnlyForAWatchedVideo) {
    struct Case {
        bool watched;
        int extra;  // RewardToWatchAnotherVideo
        int credited;
    };
    // The base gift is 1000. A watched video doubles it, and the extra is added either way and is
    // not doubled itself: 1000 + 50 without the video, 2 x 1000 + 50 with it.
    for (Case c :
         {Case{true, 0, 2000}, Case{false, 0, 1000}, Case{false, 50, 1050}, Case{true, 50, 2050}}) {
        SCOPED_TRACE(std::to_string(c.watched) + " " + std::to_string(c.extra));
        dd::PlayerPrefs::DeleteAll();
        lines.clear();
        Load("Loader");
        FakeAds* ads = MakeAds();
        if (c.extra) ads->RewardToWatchAnotherVideo = c.extra;  // else the manager's default
        DailyGiftPage::Instance->Open();
        // The click alone credits nothing; the amount is settled when Answer reports whether the
        // video was watched.
        DailyGiftPage::Instance->ClaimVideoBtnClick();
        EXPECT_EQ(Money(), 50000);  // waiting for the video
        ads->Answer(c.watched);
        EXPECT_EQ(Money(), 50000 + c.credited);
        EXPECT_TRUE(Saw("toast " + std::to_string(c.credited) + " coins added successfully"));
    }
}

TEST_F(RewardPopUpsTest, WithAGameManagerTheClaimGoesThroughItsWalletAndIsStoredAtOnce) {
    Load("lvl 1");
    // An unusual balance, so that the menu's 10 can have come only from this wallet and not from
    // the default of 50000.
    GameManager::Instance()->wallet.SetMoney(10);
    Load("Loader");
    ASSERT_EQ(Money(), 10);
    dd::GameObject* level = engine.CreateObject("GameManager");
    // Puts a GameManager into the menu scene, so the claim has a live wallet to go through. Two
    // hours add 400 to the 10, and the stored value must match without any quit or scene change.
    level->AddComponent<GameManager>();
    OfflineEarningsPage::Instance->Open(2);
    OfflineEarningsPage::Instance->ClaimBtnClick();
    EXPECT_EQ(GameManager::Instance()->wallet.Money(), 410);
    EXPECT_EQ(Money(), 410);  // a kill now keeps it
}

// ---------------------------------------------------------------- welcome gift

TEST_F(RewardPopUpsTest, TheWelcomeGiftCreditsItsRewardOnceAndIsNotOfferedAgain) {
    Load("Loader");
    // Set after the load but before the second of running time in which the page opens, so the
    // gift uses this amount and not the manager's own.
    MakeAds()->WelcomeGiftReward = 700;
    RunFor(1);
    WelcomeGiftPage& page = *WelcomeGiftPage::instance;
    ASSERT_TRUE(page.IsOpen());
    page.claimBtnClick();
    // The second click must add nothing; the single credit of 700 gives 50700.
    page.claimBtnClick();
    EXPECT_EQ(Money(), 50700);
    EXPECT_FALSE(page.ClaimBtn->GetComponent<dd::Button>()->interactable);
    EXPECT_FALSE(page.IsOpen());

    // The preferences are left as they are, so the stored claim alone has to keep the page from
    // opening again.
    MenuRewards::handledThisRun = false;  // a new run that has not counted its launch
    lines.clear();
    Load("Loader");
    RunFor(1);
    EXPECT_FALSE(Saw("popup WelcomeGiftPage open"));
}

// ---------------------------------------------------------------- level pop-ups

TEST_F(RewardPopUpsTest, CoinsAddedShowsItsLineAndCreditsWhatItAnnounces) {
    Load("lvl 1");
    FakeAds* ads = MakeAds();
    CoinsAddedPopUp& popup = *CoinsAddedPopUp::instance;
    // The order matters: the welcome gift row leaves the text as the row before set it, so it has
    // to follow the gift row.
    const std::pair<RewardDescType, const char*> lines_[] = {
        {RewardDescType::WatchVideo, "Thank you for Watching!"},
        {RewardDescType::Sharing, "Thank you for Sharing!"},
        {RewardDescType::Rating, "Thank you for Rating!"},
        {RewardDescType::Gift, "Claim your gift."},
        {RewardDescType::WelcomeGift, "Claim your gift."},  // unchanged
        {RewardDescType::Notification, ""},
        {RewardDescType::Other, ""}};
    for (auto [type, text] : lines_) {
        popup.Open(100, type);
        EXPECT_EQ(popup.Desc->text, text) << int(type);
    }

    popup.Open(500, RewardDescType::WatchVideo);
    EXPECT_EQ(popup.RewardDesc->text, "500");
    popup.ClaimBtnClick();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(GameManager::Instance()->wallet.Money(), 50500);
    EXPECT_TRUE(Saw("toast 500 coins added successfully"));

    popup.Open(500, RewardDescType::WatchVideo);
    // The doubled claim waits for the video. A refusal leaves the page open for another try, and
    // the watched one adds 2 x 500 to the 50500 already there.
    popup.Claim2XBtnClick();
    ads->Answer(false);  // nothing, and it stays open
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(GameManager::Instance()->wallet.Money(), 50500);
    popup.Claim2XBtnClick();
    ads->Answer(true);
    EXPECT_EQ(GameManager::Instance()->wallet.Money(), 51500);
    EXPECT_TRUE(Saw("toast 1000 coins added successfully"));
    // Unlike the plain claim, which closes at once, the doubled one is given a little time to
    // close.
    RunFor(0.6f);
    EXPECT_FALSE(popup.IsOpen());
}

TEST_F(RewardPopUpsTest, AWatchedGiftBoxOpensCoinsAddedWithOneAmountOfTheList) {
    Load("lvl 1");
    FakeAds* ads = MakeAds();
    ads->M_Ad_Configs.GiftBoxCoinsList = {100, 200, 300};
    ASSERT_TRUE(OpenPopUp(AdPopUp::GiftBox));  // as the advertising rules open it
    GiftBoxPopUp& box = *GiftBoxPopUp::instance;
    EXPECT_TRUE(box.IsOpen());
    // Goes on to a video first; refusing it must neither close the box nor open the coins page.
    box.ContinueBtnClick();
    ads->Answer(false);
    EXPECT_TRUE(box.IsOpen());
    EXPECT_FALSE(CoinsAddedPopUp::instance->IsOpen());

    std::map<int, int> seen;
    // With three equal chances, 300 draws give about 100 for each amount with a spread of roughly
    // 8. Asking for more than 60 leaves room for chance but still catches a badly uneven choice.
    for (int i = 0; i < 300; ++i) {
        box.Open();
        box.ContinueBtnClick();
        ads->Answer(true);
        EXPECT_FALSE(box.IsOpen());
        ASSERT_TRUE(CoinsAddedPopUp::instance->IsOpen());
        ++seen[CoinsAddedPopUp::instance->gotCoins];
        // Closed without a claim, so the draws add nothing to the wallet.
        CoinsAddedPopUp::instance->Close();
    }
    ASSERT_EQ(seen.size(), 3u);
    for (auto [amount, count] : seen) EXPECT_GT(count, 60) << amount;

    box.Open();
    box.ContinueBtnClick();
    ads->Answer(true);
    // The amount is random, so the balance and the offer are read first and the claim is checked
    // against their sum.
    const int before = GameManager::Instance()->wallet.Money();
    const int amount = CoinsAddedPopUp::instance->gotCoins;
    EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text, "Claim your gift.");
    CoinsAddedPopUp::instance->ClaimBtnClick();
    EXPECT_EQ(GameManager::Instance()->wallet.Money(), before + amount);

    // With no amounts to draw from, a watched video still closes the box, but no coins page
    // follows.
    ads->M_Ad_Configs.GiftBoxCoinsList.clear();
    box.Open();
    box.ContinueBtnClick();
    ads->Answer(true);
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(CoinsAddedPopUp::instance->IsOpen());
}

TEST_F(RewardPopUpsTest, WatchToUnlockOffersTheLockedItemsInTurnAndCongratulatesAfterAnUnlock) {
    Load("lvl 1");
    FakeAds* ads = MakeAds();
    WatchToUnlockPopUp& offer = *WatchToUnlockPopUp::instance;
    // The offers are positions in this list, not the item numbers in it. Item 5 at position 1 is
    // already unlocked, so the turns go 0, 2 and back to 0, and the stored position follows them.
    offer.UnlockUpgradeIndexs = {2, 5, 7};
    dd::PlayerPrefs::SetInt("Zadezudad_5", 1);
    std::vector<int> offered;
    for (int i = 0; i < 3; ++i) {
        // Forgets the previous choice, so the stored position alone decides what comes next.
        offer.SelectedUpgradeIndex = -1;
        offered.push_back(offer.GetLockedUpgradeIndex());
        offered.push_back(dd::PlayerPrefs::GetInt("CurrentUpgradeIndex", -9));
    }
    EXPECT_EQ(offered, (std::vector<int>{0, 0, 2, 2, 0, 0}));
    // The two extremes of int are far outside the list, and stepping on from the larger one would
    // overflow. Both have to lead back to position 0.
    for (int stored : {INT_MAX, INT_MIN}) {  // a damaged position starts again
        dd::PlayerPrefs::SetInt("CurrentUpgradeIndex", stored);
        EXPECT_EQ(offer.GetLockedUpgradeIndex(), 0) << stored;
    }

    // The shipped items: premium skins that a video unlocks.
    offer.UnlockUpgradeIndexs = {1, 2};
    // Back to the state before a first offer, so position 0 comes up, which is item 1 in the new
    // list.
    dd::PlayerPrefs::DeleteKey("CurrentUpgradeIndex");
    ASSERT_TRUE(OpenPopUp(AdPopUp::WatchToUnlock));
    EXPECT_TRUE(offer.WatchTounlockPop->activeSelf());
    EXPECT_TRUE(offer.AllUpgrades[0]->activeSelf());
    EXPECT_FALSE(offer.AllUpgrades[1]->activeSelf());
    offer.WatchToUnlockBtnClick();
    // A refused video unlocks nothing and leaves the offer standing, so the same button can be
    // pressed again.
    ads->Answer(false);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Zadezudad_1", 0), 0);
    offer.WatchToUnlockBtnClick();
    ads->Answer(true);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("Zadezudad_1", 0), 1);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("UpgradeSingleItemWatch", 0), 1);
    EXPECT_TRUE(offer.CongratulationsPop->activeSelf());
    EXPECT_FALSE(offer.WatchTounlockPop->activeSelf());
    EXPECT_TRUE(dd::Assets::Find<BallDATA>("Star")->IsListed());
    offer.ContinueBtnClick();
    EXPECT_FALSE(offer.IsOpen());

    // Everything unlocked: only the pending congratulations still show.
    dd::PlayerPrefs::SetInt("Zadezudad_2", 1);
    // Both items of the list are unlocked now, so there is nothing to offer, yet the page opens
    // for the congratulations.
    offer.Open();
    EXPECT_TRUE(offer.CongratulationsPop->activeSelf());
    offer.Close();
    // With this flag cleared and nothing locked, Open has nothing to show and leaves the page
    // closed.
    offer.IsShowUnlockedPop = false;
    offer.Open();
    EXPECT_FALSE(offer.IsOpen());
}
