// The placement rules, the launch and the reward broker over a network the test drives.
#include <climits>
#include "ads/ads_fixture.h"

#include "platform/core/time.h"
#include "platform/prefs/player_prefs.h"

using namespace ads_test;

namespace {
// Starts from the fixture's settings and replaces whole top-level values, with no merging:
// With({{"IsMenuAdOn", 1}}) keeps AdDelay at 90, while a list given here takes the place of the
// whole base list.
nlohmann::json With(std::initializer_list<std::pair<const char*, nlohmann::json>> fields) {
    nlohmann::json s = BaseSettings();
    for (auto& [k, v] : fields) s[k] = v;
    return s;
}
// Builds a switch list in the settings file's shape, where position is meaning: Switches({6}, 10)
// gives ten entries with IsActive true at index 6 alone. An index at or past count has no effect.
nlohmann::json Switches(std::initializer_list<int> on, int count) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        a.push_back({{"IsActive", std::find(on.begin(), on.end(), i) != on.end()}});
    return a;
}

// The launch scene's loading screen, wired into the manager; it outlives the menu load.
struct LoadingScreen {
    dd::GameObject* loading;
    dd::Text* percent;
    dd::UIImage* bar;
    dd::GameObject* error;
    dd::Text* line;
    LoadingScreen(dd::Engine& engine, AdManager& m)
        : loading(engine.CreateObject("Loading")),
          percent(engine.CreateObject("Percent")->AddComponent<dd::Text>()),
          bar(engine.CreateObject("Bar")->AddComponent<dd::UIImage>()),
          error(engine.CreateObject("Error")),
          line(engine.CreateObject("Line")->AddComponent<dd::Text>()) {
        m.Loading = loading;
        m.LoadingTxt = percent;
        m.LoadingBar = bar;
        m.LoadingError = error;
        m.LoadingErrorTxt = line;
        // The tests read these pointers after the menu scene has replaced the launch scene, so
        // each object has to survive the change, including the ones that own the three components.
        for (dd::GameObject* o :
             {loading, error, &percent->gameObject(), &bar->gameObject(), &line->gameObject()})
            engine.DontDestroyOnLoad(o);
        // Starts hidden, so a later active error object can only mean that the manager turned it
        // on.
        error->SetActive(false);
    }
};
}  // namespace

// One more session at INT_MAX would overflow a signed int, so the stored count has to stay put.
// The value is stored before MakeManager because the first frame is where the launch counts the
// session.
TEST_F(AdsTest, TheSessionCountStopsAtItsHighest) {
    dd::PlayerPrefs::SetInt("SessionCount", INT_MAX);
    MakeManager(With({}));
    EXPECT_EQ(manager->SessionCountAtStart(), INT_MAX);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("SessionCount"), INT_MAX);
}

// Follows one launch from the session count to the launch ad, then tries two ways of getting a
// second one. Entry 0 of M_Ad_ButtonAction is the launch action's switch.
TEST_F(AdsTest, LaunchCountsTheSessionLoadsTheMenuAndRunsTheLaunchActionOnce) {
    dd::PlayerPrefs::SetInt("SessionCount", 9);
    MakeManager(With({{"M_Ad_ButtonAction", Switches({0}, 9)}}));
    // The getter reports the count as it was before this launch, 9, while the stored one has
    // already moved on to 10.
    EXPECT_EQ(manager->SessionCountAtStart(), 9);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("SessionCount"), 10);
    EXPECT_EQ(manager->gameObject().name(), "AdManager");
    // Whatever the shipped lists say, interstitials and videos rotate on the primary network.
    EXPECT_EQ(manager->M_Ad_Configs.RotationAdsList, std::vector<int>{1});
    EXPECT_EQ(manager->M_Ad_Configs.RotationVideoAdsList, std::vector<int>{1});
    EXPECT_EQ(adapter->possibleInterstitialRequestTypeCount, 1);

    // Time for the menu scene to load. The launch action comes later still, so no video has been
    // asked for yet.
    RunFor(0.5f);
    ASSERT_EQ(engine.scenes().GetActiveScene().name, "Loader");
    EXPECT_TRUE(manager->IsLaunchAdChecked);
    EXPECT_FALSE(manager->IsForceHideBannerAd);
    EXPECT_EQ(net->Count("rewarded"), 0);  // the first action asks for the first video

    // The launch action can only show an interstitial that is ready, so one is requested and
    // loaded before its delay runs out.
    manager->RunActions(PageType::InGame, 1, 0);  // requests an interstitial in advance
    Load("interstitial");
    RunFor(3);
    EXPECT_TRUE(net->Last("interstitial")->shown);
    EXPECT_EQ(net->Count("rewarded"), 1);
    // The action's switch is turned off in the settings held in memory once it has run, which is
    // what makes it a one-time action.
    EXPECT_FALSE(manager->M_Ad_Configs.ActionOn(Actiontype::Launch_Ad));

    // Only the first launch action shows; loading the first scene again schedules nothing.
    RunFor(100);
    // By now more than the 90 seconds of AdDelay have passed and a fresh interstitial is loaded,
    // so neither pacing nor an empty slot can explain why nothing shows. The old ad's shown flag
    // stays true, so the check below also proves that the newest ad is a new object.
    manager->RunActions(PageType::InGame, 1, 0);
    Load("interstitial");
    manager->CallForLaunchAd();
    EXPECT_FALSE(net->Last("interstitial")->shown);
    // Build index 0 is "Launch". The frames let the scene change finish, so that a launch call
    // scheduled by it would be visible to IsInvoking.
    engine.scenes().LoadScene(0);
    Frame();
    Frame();
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "Launch");
    EXPECT_FALSE(manager->IsInvoking(&AdManager::CallForLaunchAd));
}

// Drives the bar by hand, without a real load. The manager is made without its first frame so that
// the screen can be wired in before start-up looks for it.
TEST_F(AdsTest, TheLoadingBarCreepsThenFollowsTheRealProgress) {
    MakeManager(BaseSettings(), false);
    LoadingScreen screen(engine, *manager);
    dd::GameObject* loading = screen.loading;
    dd::Text* text = screen.percent;
    dd::UIImage* bar = screen.bar;
    manager->IsMenuLoaded = true;  // the real load never starts: the bar creeps alone
    Frame();
    // The target the bar creeps towards; DummyLoadingPercentage is where it has got to.
    manager->DummyLoadingvalue = 0.5f;
    EXPECT_FALSE(loading->activeSelf());  // LoadFirstScene after the load started only hides
    for (int i = 0; i < 25; ++i) Frame();
    // The text drops the fraction: a fill of about 0.026 reads 2%, not 3%. It also gives the pace,
    // roughly 0.001 a frame.
    EXPECT_EQ(text->text, "Loading 2%");
    EXPECT_NEAR(bar->fillAmount, 0.026f, 1e-3f);
    // At that pace the target is some 475 frames away, so 1000 frames leave plenty to spare. A bar
    // that ran past its target would be near 100% by the end.
    for (int i = 0; i < 1000; ++i) Frame();
    EXPECT_EQ(text->text, "Loading 50%");  // holds at the target
    EXPECT_NEAR(manager->DummyLoadingPercentage, 0.5f, 0.002f);
}

// Covers the failed load, a retry that fails again and a retry that works. The loading screen
// stays up through the failures, with the error in place of the percentage, and the launch ad
// check waits for a menu that really loaded.
TEST_F(AdsTest, AMenuSceneThatDoesNotLoadShowsItsErrorAndRetryLoadsIt) {
    // extract takes the entry out of the map but keeps its builder alive in the node, so the same
    // scene can be put back later with insert.
    auto menu = scenes.scenes.extract("Loader");  // a damaged install: no menu scene
    MakeManager(BaseSettings(), false);
    LoadingScreen screen(engine, *manager);
    dd::GameObject *loading = screen.loading, *error = screen.error;
    dd::Text *percent = screen.percent, *line = screen.line;
    RunFor(0.5f);
    EXPECT_TRUE(manager->MenuLoadFailed());
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(error->activeSelf());
    EXPECT_FALSE(percent->gameObject().activeSelf());
    EXPECT_FALSE(line->text.empty());
    EXPECT_TRUE(Logged("LAUNCH: the menu scene 'Loader' did not load: no such scene"));
    EXPECT_FALSE(manager->IsLaunchAdChecked);

    manager->RetryMenuLoad();  // still missing: the error comes back
    RunFor(0.5f);
    EXPECT_TRUE(error->activeSelf());
    scenes.scenes.insert(std::move(menu));
    // The next two checks come before any frame runs: the retry itself swaps the error for the
    // percentage at once, without waiting for the load's result.
    manager->RetryMenuLoad();
    EXPECT_FALSE(error->activeSelf());
    EXPECT_TRUE(percent->gameObject().activeSelf());
    RunFor(0.5f);
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "Loader");
    EXPECT_FALSE(manager->MenuLoadFailed());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(manager->IsLaunchAdChecked);
}

// The delay runs from the last attempt, not from the last ad seen. With AdDelay 90, the empty
// attempt at 0 blocks the show at about 10 seconds, and the one at about 91 goes through.
TEST_F(AdsTest, PacingAllowsTheFirstShowAndThenWaitsAdDelayEvenWhenNothingWasShown) {
    MakeManager();
    manager->ShowAd();  // nothing loaded: still an attempt
    EXPECT_FALSE(Logged("------- Wait for addelay or Ads Not Activated"));
    manager->RunActions(PageType::InGame, 1, 0);
    // The ad is ready before the refused show, so the refusal can only come from pacing.
    Load("interstitial");
    RunFor(10);
    manager->ShowAd();
    EXPECT_TRUE(Logged("------- Wait for addelay or Ads Not Activated"));
    EXPECT_FALSE(net->Last("interstitial")->shown);
    RunFor(81);
    manager->ShowAd();
    EXPECT_TRUE(net->Last("interstitial")->shown);
}

// An empty JSON object leaves every setting at its default. Four pages and a won level then ask
// for no interstitial or banner, yet the first video is still requested, and logging ends up off.
TEST_F(AdsTest, AFreshRecordRequestsNoInterstitialOrBannerButServesRewardVideos) {
    MakeManager(nlohmann::json::object());
    for (PageType p : {PageType::Menu, PageType::InGame, PageType::Pause, PageType::LCPage})
        manager->RunActions(p, 1, 0);
    manager->RunActions(Actiontype::Lvl_Win, 1, 0);
    EXPECT_EQ(net->Count("interstitial"), 0);
    EXPECT_EQ(net->Count("banner"), 0);
    EXPECT_EQ(net->Count("rewarded"), 1);
    EXPECT_FALSE(dd::log::IsEnabled());
}

// Only entry 6 is on, the one the Pause page reads, so moving between Pause and Store switches
// between a page that wants the banner and one that does not.
TEST_F(AdsTest, TheBannerFollowsThePagesThatWantIt) {
    MakeManager(With({{"M_Ad_BannerAtPage", Switches({6}, 10)}}));
    RunFor(0.5f);  // the launch lifts the start-up suppression
    manager->RunActions(PageType::Pause, 1, 0);
    ASSERT_EQ(net->Count("banner"), 1);
    Load("banner");  // shown as soon as it loads, since the page still wants it
    EXPECT_TRUE(net->Last("banner")->visible);
    manager->RunActions(PageType::Store, 1, 0);
    EXPECT_FALSE(net->Last("banner")->visible);
    manager->RunActions(PageType::Pause, 1, 0);
    EXPECT_TRUE(net->Last("banner")->visible);
    EXPECT_EQ(net->Count("banner"), 1);  // a loaded banner is kept for the run
    // It loads while the page no longer wants it: hidden at once.
    manager->RunActions(PageType::Store, 1, 0);
    // Set by hand, as if the network had put the banner up by itself. Without this the flag would
    // already be false from the Store page, and the last check would pass even if the loaded
    // handler never hid anything.
    net->Last("banner")->visible = true;
    Load("banner");
    EXPECT_FALSE(net->Last("banner")->visible);
}

// The cases run in order on one manager and depend on each other. Level 6 is in both the rate and
// gift lists: the gift box opens and the rate pop-up is owed. A fail, an offline win and a win
// with a reward pop-up leave it owed, then the win at level 7 pays it, although 7 is in no list.
TEST_F(AdsTest, LevelPopUpsOpenByTheirListsAndStored) {
    struct Case {
        const char* name;
        PageType page;
        int level;
        bool online;
        const char* isRated;
        int singleItemWatch;
        std::vector<std::string> opened;
    };
    std::vector<Case> cases = {
        {"rate first", PageType::LCPage, 2, true, nullptr, 0, {"RatePage"}},
        {"rated: share", PageType::LCPage, 2, true, "true", 0, {"SharePage"}},
        {"gift box over watch", PageType::LCPage, 4, true, nullptr, 0, {"GiftBoxPopUp"}},
        {"watch after a win", PageType::LCPage, 5, true, nullptr, 0, {"WatchToUnlockPopUp"}},
        {"watched already", PageType::LCPage, 5, true, nullptr, 1, {}},
        {"after a fail anyway", PageType::LFPage, 5, true, nullptr, 1, {"WatchToUnlockPopUp"}},
        {"offline", PageType::LCPage, 2, false, nullptr, 0, {}},
        // One pop-up after a level: the rate pop-up waits for the next level without a reward
        // pop-up, a failed one or one offline not counting.
        {"rate and gift together", PageType::LCPage, 6, true, nullptr, 0, {"GiftBoxPopUp"}},
        {"still waiting after a fail", PageType::LFPage, 7, true, nullptr, 0, {}},
        {"still waiting offline", PageType::LCPage, 7, false, nullptr, 0, {}},
        {"still waiting behind a reward",
         PageType::LCPage,
         5,
         true,
         nullptr,
         0,
         {"WatchToUnlockPopUp"}},
        {"the waiting rate pop-up", PageType::LCPage, 7, true, nullptr, 0, {"RatePage"}},
        {"shown once", PageType::LCPage, 7, true, nullptr, 0, {}},
    };
    // Level 2 stands twice in the rating list, and the lists overlap at 2, 4, 5 and 6, so the
    // cases also settle which pop-up wins when several want the same level.
    MakeManager(With({{"RatingPopInLevels", {2, 6, 2}},
                      {"SharingPopInLevels", {2}},
                      {"GiftPopInLevels", {4, 6}},
                      {"WatchToUnlockPopList_LC", {4, 5}},
                      {"WatchToUnlockPopList_LF", {5}}}));
    auto* pops = engine.CreateObject("Pop-ups")->AddComponent<PopUpRecorder>();
    for (const Case& c : cases) {
        pops->opened.clear();
        app->online = c.online;
        // Clears what the previous case stored, such as IsRated. The owed rate pop-up outlasts
        // this, so the manager holds it in memory rather than in the preferences.
        dd::PlayerPrefs::DeleteAll();
        // A null isRated leaves the key out altogether, which the manager treats as not rated yet.
        if (c.isRated) dd::PlayerPrefs::SetString("IsRated", c.isRated);
        dd::PlayerPrefs::SetInt("UpgradeSingleItemWatch", c.singleItemWatch);
        manager->RunActions(c.page, c.level, 0);
        EXPECT_EQ(pops->opened, c.opened) << c.name;
    }
}

// The first visit to the menu opens the ad page and holds the banner back; the second visit, which
// stands for closing that page, lifts the hold and requests the banner.
TEST_F(AdsTest, TheMenuAdOpensOncePerRunAndHoldsTheBannerBack) {
    MakeManager(With({{"IsMenuAdOn", 1}, {"M_Ad_BannerAtPage", Switches({0}, 10)}}));
    manager->MenuAdTexture = true;
    // The launch has to lift its own banner suppression first. Otherwise IsForceHideBannerAd could
    // be true below without the menu ad having set it.
    RunFor(0.5f);
    auto* pops = engine.CreateObject("Pop-ups")->AddComponent<PopUpRecorder>();
    manager->RunActions(PageType::Menu, 1, 0);
    EXPECT_EQ(pops->opened, std::vector<std::string>{"MenuAdPage"});
    EXPECT_TRUE(manager->IsForceHideBannerAd);
    EXPECT_EQ(net->Count("banner"), 0);
    manager->RunActions(PageType::Menu, 1, 0);  // the menu ad closed
    EXPECT_EQ(pops->opened.size(), 1u);
    EXPECT_FALSE(manager->IsForceHideBannerAd);
    EXPECT_EQ(net->Count("banner"), 1);
}

// No PopUpRecorder is created here, so nothing has taken the menu ad's slot. The manager must then
// not count the ad as shown or hold the banner, or the menu would stay without both.
TEST_F(AdsTest, AMenuAdPageThatTookNoSlotLeavesTheMenuToTheBannerRules) {
    MakeManager(With({{"IsMenuAdOn", 1}, {"M_Ad_BannerAtPage", Switches({0}, 10)}}));
    manager->MenuAdTexture = true;  // the scene says there is a picture; the page found none
    RunFor(0.5f);
    manager->RunActions(PageType::Menu, 1, 0);
    EXPECT_FALSE(manager->IsMenuAdShown);
    EXPECT_FALSE(manager->IsForceHideBannerAd);
    EXPECT_EQ(net->Count("banner"), 1);
}

// With nothing stored the counts begin at 1, so one visit to the level selection stores 2 and two
// visits to the upgrade page store 3. At INT_MAX a further visit leaves the count unchanged
// instead of overflowing.
TEST_F(AdsTest, LevelNavigationCountsAreStored) {
    MakeManager();
    manager->RunActions(PageType::LvlSelection, 1, 0);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("LevelsPageNavigationCount"), 2);
    manager->RunActions(PageType::Upgrade, 1, 0);
    manager->RunActions(PageType::Upgrade, 1, 0);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("UpgradePageNavigationCount"), 3);
    dd::PlayerPrefs::SetInt("UpgradePageNavigationCount", INT_MAX);
    manager->RunActions(PageType::Upgrade, 1, 0);
    EXPECT_EQ(dd::PlayerPrefs::GetInt("UpgradePageNavigationCount"), INT_MAX);
}

// ---- the reward broker and the adapter's reward result ----

class RewardTest : public AdsTest {
protected:
    std::vector<bool> results;
    void SetUp() override {
        AdsTest::SetUp();
        MakeManager();
        manager->RunActions(Actiontype::Menu_Play, 1, 0);  // the first video
        Load("rewarded");
    }
    void Ask() {
        manager->ShowRewardVideoWithCallback([this](bool r) { results.push_back(r); });
    }
    // Raises one event per letter on a given ad: E earned, C closed, O opening. All are raised
    // before the single frame, so the hand-over receives them as one batch in that order. The ad
    // is passed in because the newest video may already be the next one.
    void Raise(std::shared_ptr<ScriptedAd> a, const std::string& events) {
        for (char e : events) {
            if (e == 'E') a->rewarded.earned(AdReward{});
            if (e == 'C') a->rewarded.closed();
            if (e == 'O') a->rewarded.opening();
        }
        Frame();
    }
};

// A callback needs both earned and closed, in either order, and repeats add nothing: "OEECCE"
// still gives one true. "OC" gives no call at all, not a false, so its callback stays pending
// until the next case's Ask replaces it.
TEST_F(RewardTest, BothEndEventsInEitherOrderDeliverOnceClosedAloneDeliversNothing) {
    struct Case {
        const char* events;
        std::vector<bool> expected;
    };
    for (Case c : {Case{"OEC", {true}}, Case{"OCE", {true}}, Case{"OC", {}}, Case{"OEECCE", {true}},
                   Case{"OE", {}}}) {
        results.clear();
        // A case that closed its video has left the next one requested but not loaded, so it is
        // loaded here. On the first pass SetUp has already done so.
        if (!adapter->IsRewardedAdLoaded()) Load("rewarded");
        ASSERT_TRUE(adapter->IsRewardedAdLoaded()) << c.events;
        // Held before showing, because closing this video makes the adapter create another, and
        // Last would then return that one.
        auto shown = net->Last("rewarded");
        Ask();
        ASSERT_TRUE(shown->shown);
        Raise(shown, c.events);
        EXPECT_EQ(results, c.expected) << c.events;
        if (std::string(c.events).find('C') != std::string::npos) {
            EXPECT_TRUE(shown->destroyed) << c.events;
            EXPECT_EQ(net->Last("rewarded")->loads, 1) << "the next video is asked for";
        } else {
            Raise(shown, "C");  // end it, for the next case
        }
    }
}

// The broker holds one callback at a time. The second request comes while the first one's video is
// playing, so that video's reward goes to callback 2 and callback 1 is dropped unheard.
TEST_F(RewardTest, ANewerRequestReplacesThePendingCallback) {
    std::vector<int> called;
    manager->ShowRewardVideoWithCallback([&](bool) { called.push_back(1); });
    // Taken before the second request, so the events reach the playing video whatever that request
    // creates.
    auto shown = net->Last("rewarded");
    manager->ShowRewardVideoWithCallback([&](bool) { called.push_back(2); });
    Raise(shown, "OEC");
    EXPECT_EQ(called, std::vector<int>{2});
}

// The exception stops inside the broker, which logs its text, and the frame goes on. The callback
// that threw still counts as pending afterwards.
TEST_F(RewardTest, AThrowingCallbackIsLoggedAndTheGameGoesOn) {
    manager->ShowRewardVideoWithCallback([](bool) { throw std::runtime_error("boom"); });
    auto shown = net->Last("rewarded");
    Raise(shown, "OEC");
    EXPECT_TRUE(Logged("RRRRRRRR Admob reward Exception e=boom"));
    EXPECT_TRUE(manager->HasPendingReward());
    EXPECT_EQ(net->Count("rewarded"), 2);  // the closed handler still asked for the next one
}

// Requests are counted through the whole test: the first video, the one asked for when it closed,
// and a third once that second one has failed. An Ask while the second is still loading adds none.
TEST_F(RewardTest, AShowWithNothingLoadedKeepsTheCallbackSaysSoAndAsksUnlessOneIsOnItsWay) {
    Ask();
    Raise(net->Last("rewarded"), "OEC");
    ASSERT_EQ(results, std::vector<bool>{true});
    ASSERT_EQ(net->Count("rewarded"), 2);
    Ask();  // the next video has not loaded yet
    EXPECT_TRUE(Logged("RRRRR Show Admob reward ad not ready try other"));
    EXPECT_TRUE(Logged("--------------------- show msg 11111"));
    EXPECT_TRUE(manager->HasPendingReward());
    EXPECT_EQ(net->Count("rewarded"), 2);
    Fail("rewarded");
    Ask();
    EXPECT_EQ(net->Count("rewarded"), 3);
    Load("rewarded");
    EXPECT_EQ(results.size(), 1u);  // a late load pays nothing by itself
}

// ---- the adapter's request cycles ----

TEST_F(AdsTest, AFailedLoadMovesAlongThePreferenceOrderWithinTheCycleLimit) {
    MakeManager();
    using T = AdController::AdType;
    struct Case {
        std::vector<T> order;
        int limit;
        int requests;
    };
    for (Case c : {Case{{T::Admob}, 1, 1}, Case{{T::Admob, T::Admob}, 2, 2},
                   Case{{T::Admob, T::IronSource}, 2, 1}}) {
        // The network keeps every ad from the earlier cases, so only the difference belongs to
        // this one.
        int before = net->Count("interstitial");
        adapter->Interstital_Pref_Order = c.order;
        adapter->possibleInterstitialRequestTypeCount = c.limit;
        manager->RequestAd();
        // More failures than any case has requests. The extra ones hit the last ad again and must
        // not start another request.
        for (int i = 0; i < 3; ++i) Fail("interstitial");
        EXPECT_EQ(net->Count("interstitial") - before, c.requests) << c.order.size();
        EXPECT_EQ(adapter->RequestInterstitialLoopCheckCount, c.requests);
    }
    // Nothing has loaded when the second call comes, so a request still under way is enough to
    // turn it away, despite the wording of the log line.
    manager->RequestAd();
    manager->RequestAd();
    EXPECT_TRUE(Logged("IIIIIIIIIIIIII Admob Ad Ready Already(interstitial) so returning"));
}

// Both requests go straight to an adapter whose first frame has not run. Each is counted as a
// tried step of its cycle, as a network failure would be, but no ad object is created.
TEST_F(AdsTest, RequestsBeforeTheAdapterStartsFailAtOnceWithoutTheNetwork) {
    MakeManager(BaseSettings(), false);  // created, not started: the test switches are set
    adapter->possibleInterstitialRequestTypeCount = 1;
    adapter->Interstital_Pref_Order = {AdController::AdType::Admob};
    adapter->RequestAdmobInterstitial();
    adapter->RequestAdmobBanner();
    EXPECT_EQ(adapter->RequestInterstitialLoopCheckCount, 1);
    EXPECT_EQ(adapter->RequestBannerLoopCheckCount, 1);
    EXPECT_TRUE(net->ads.empty());
}

// Here a video is requested when the player asks for it, and its loaded event shows it without a
// second call. The trade is a wait, so a failed load has to tell the player that no video came.
TEST_F(AdsTest, OnDemandModeShowsTheVideoOnceItLoadsAndToastsWhenNoneCame) {
    MakeManager(With({{"IsRwdAdBreakEnabled", 1}}));
    manager->RunActions(Actiontype::Menu_Play, 1, 0);
    EXPECT_EQ(net->Count("rewarded"), 0);  // no video in advance
    std::vector<bool> results;
    manager->ShowRewardVideoWithCallback([&](bool r) { results.push_back(r); });
    ASSERT_EQ(net->Count("rewarded"), 1);
    Load("rewarded");
    auto shown = net->Last("rewarded");
    EXPECT_TRUE(shown->shown);
    shown->rewarded.earned(AdReward{});
    shown->rewarded.closed();
    Frame();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(net->Count("rewarded"), 1);  // no request follows a closed video

    manager->ShowRewardVideoWithCallback([](bool) {});
    Fail("rewarded");
    EXPECT_TRUE(Logged("--------------------- show msg 11111"));
}

// AdDelay is text where a number belongs. The log has to give both the file and the field, so that
// whoever edits the settings can find the mistake.
TEST_F(AdsTest, ABrokenSettingsFileNamesTheFieldAndLeavesAdsOff) {
    nlohmann::json bad = BaseSettings();
    bad["AdDelay"] = "soon";
    MakeManager(bad);
    // Searches for the two parts in one line, since Logged compares whole lines and would tie the
    // test to the full message.
    bool named = std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) {
        return l.find(settingsFile.string()) != std::string::npos &&
               l.find("field 'AdDelay'") != std::string::npos;
    });
    EXPECT_TRUE(named);
    // The file says 1 here, so reading 0 shows that one bad field also costs the ads switch, not
    // just the delay.
    EXPECT_EQ(manager->M_Ad_Configs.IsAdsOn, 0);
    manager->RunActions(PageType::InGame, 1, 0);
    EXPECT_EQ(net->Count("interstitial"), 0);
    RunFor(0.5f);
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "Loader");  // the game goes on
}
