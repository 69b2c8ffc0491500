/*
 * Stands in for the ad network and the app services, so that a test decides when an ad loads,
 * fails, pays or closes. The adapter creates ads through ScriptedNetwork, which keeps a shared
 * ScriptedAd record of each; the adapter's wrapper writes calls into that record, and the test
 * reads it and raises its events. AdsTest installs both services, then MakeManager writes the
 * settings file and builds the launch object. Load and Fail raise an event on the newest ad of a
 * format and run a frame to deliver it.
 */
#pragma once
// The advertising layer over a network the test drives: every ad object the adapter creates is
// recorded, and the test raises its events (on the main thread or another), then runs a frame so
// the hand-over delivers them. The manager reads its settings from a file the test writes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ad_controller.h"
#include "ads/ad_manager.h"
#include "ads/popup_slots.h"
#include "gameplay/level_fixture.h"
#include "platform/services/ad_network.h"
#include "platform/services/app.h"
#include "platform/ui/widgets.h"

namespace ads_test {

using namespace dd::services;

// The record is shared with the wrapper the adapter owns, so it outlives that wrapper: a test can
// still read destroyed, or raise a late event, after the adapter has let the ad go.
struct ScriptedAd {
    std::string format;  // "interstitial", "rewarded", "banner"
    bool loaded = false, shown = false, visible = false, destroyed = false;
    int loads = 0;
    // Only the event set that matches format is filled in; the handlers of the other two stay
    // empty.
    InterstitialEvents interstitial;
    RewardedEvents rewarded;
    BannerEvents banner;
};

class ScriptedNetwork final : public AdNetwork {
public:
    // In order of creation and never trimmed, so Count covers the whole test, destroyed ads
    // included.
    std::vector<std::shared_ptr<ScriptedAd>> ads;

    // The newest object of `format`, or nullptr.
    std::shared_ptr<ScriptedAd> Last(const std::string& format) const {
        // Walks backwards because several ads of one format pile up during a test, and the newest
        // is the one the adapter is working with.
        for (auto it = ads.rbegin(); it != ads.rend(); ++it)
            if ((*it)->format == format) return *it;
        return nullptr;
    }
    int Count(const std::string& format) const {
        int n = 0;
        for (auto& a : ads) n += a->format == format;
        return n;
    }

    void SetRequestConfiguration(const RequestConfiguration&) override {}
    // Reports completion at once, inside the call, so start-up needs no event from the test.
    void Initialize(std::function<void()> done) override {
        if (done) done();
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&,
                                                       InterstitialEvents e) override {
        auto a = Add("interstitial");
        a->interstitial = std::move(e);
        return std::make_unique<Full<InterstitialAd>>(a);
    }
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string&, RewardedEvents e) override {
        auto a = Add("rewarded");
        a->rewarded = std::move(e);
        return std::make_unique<Full<RewardedAd>>(a);
    }
    std::unique_ptr<BannerView> CreateBanner(const std::string&, BannerSize, BannerPosition,
                                             BannerEvents e) override {
        auto a = Add("banner");
        a->banner = std::move(e);
        return std::make_unique<Banner>(a);
    }

private:
    std::shared_ptr<ScriptedAd> Add(const char* format) {
        ads.push_back(std::make_shared<ScriptedAd>());
        ads.back()->format = format;
        return ads.back();
    }
    // Interstitials and rewarded videos have the same set of calls, so one wrapper serves both.
    template <class Base>
    struct Full final : Base {
        std::shared_ptr<ScriptedAd> a;
        explicit Full(std::shared_ptr<ScriptedAd> ad) : a(std::move(ad)) {}
        ~Full() override { a->destroyed = true; }
        // Only counts the call. The ad stays unloaded until the test says otherwise through
        // AdsTest::Load.
        void Load() override { ++a->loads; }
        bool IsLoaded() const override { return a->loaded; }
        void Show() override {
            a->shown = true;
            // One load is good for one show, so after this IsLoaded is false and a second show
            // needs a new load.
            a->loaded = false;
        }
        std::string ToString() const override { return "scripted " + a->format; }
    };
    struct Banner final : BannerView {
        std::shared_ptr<ScriptedAd> a;
        explicit Banner(std::shared_ptr<ScriptedAd> ad) : a(std::move(ad)) {}
        ~Banner() override { a->destroyed = true; }
        void Load() override { ++a->loads; }
        void Show() override { a->visible = true; }
        void Hide() override { a->visible = false; }
        std::string ToString() const override { return "scripted banner"; }
    };
};

// Always reachable unless told otherwise; opens nothing.
struct TestApp final : AppService {
    bool online = true;
    bool OpenUrl(const std::string&) override { return true; }
    std::string PackageId() const override { return "com.digdrop.test"; }
    std::string DisplayName() const override { return "Dig Drop"; }
    bool IsNetworkReachable() const override { return online; }
    void SetFullScreen(bool) override {}
    void SetScreenSleep(bool) override {}
    void Quit() override {}
};

// Settings with every feature on and the pacing of the shipped game.
inline nlohmann::json BaseSettings() {
    nlohmann::json actions = nlohmann::json::array(), pages = nlohmann::json::array();
    // The inner braces form a key and value pair, so each entry becomes an object, not an array.
    // The lengths, 9 actions and 10 pages, match the counts the tests pass to Switches.
    for (int i = 0; i < 9; ++i) actions.push_back({{"IsActive", false}});
    for (int i = 0; i < 10; ++i) pages.push_back({{"IsActive", false}});
    return {{"AdDelay", 90},
            {"IsDebugOn", 1},
            {"IsAdsOn", 1},
            {"IsMenuAdOn", 0},
            {"M_Ad_ButtonAction", actions},
            {"M_Ad_BannerAtPage", pages},
            {"RotationAdsList", {2, 3}},
            {"RotationVideoAdsList", {3}},
            {"RotationBannerAdsList", {1}},
            {"AdPriorityList", {1, 1, 1}}};
}

// The services own net and app, and the launch object owns manager and adapter; these pointers
// only look at them. The last two stay null until MakeManager runs.
class AdsTest : public level_test::LevelTest {
protected:
    level_test::CodeScenes scenes;
    ScriptedNetwork* net = nullptr;
    TestApp* app = nullptr;
    AdManager* manager = nullptr;
    AdController* adapter = nullptr;
    // The process id keeps test processes that run side by side from overwriting each other's
    // settings.
    std::filesystem::path settingsFile = std::filesystem::temp_directory_path() /
                                         ("digdrop-ads-test-" + std::to_string(getpid()) + ".json");

    void SetUp() override {
        LevelTest::SetUp();
        auto n = std::make_unique<ScriptedNetwork>();
        // Taken before the move, which leaves n empty.
        net = n.get();
        InstallAds(std::move(n));
        auto a = std::make_unique<TestApp>();
        app = a.get();
        InstallApp(std::move(a));
        scenes.scenes["Launch"] = [](dd::Engine&) {};
        scenes.scenes["Loader"] = [](dd::Engine&) {};
        engine.scenes().SetSource(&scenes);
        engine.scenes().SetBuildList({"Launch", "Loader"});
    }
    void TearDown() override {
        // Settings without IsDebugOn turn logging off for the whole process, which would leave
        // later tests with no lines to check.
        dd::log::SetEnabled(true);
        std::filesystem::remove(settingsFile);
        LevelTest::TearDown();
    }
    // Runs after TearDown, so both services are still installed while LevelTest shuts down.
    ~AdsTest() override {
        InstallAds(nullptr);
        InstallApp(nullptr);
    }

    // The launch object as the launch scene has it, with `settings` as the ad settings file;
    // runs its first frame (start-up) unless `start` is false.
    void MakeManager(const nlohmann::json& settings = BaseSettings(), bool start = true) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the manager reads it.
        std::ofstream(settingsFile) << settings.dump();
        dd::GameObject* o = engine.CreateObjectForBuilding("Launch object");
        adapter = o->AddComponent<AdController>();
        manager = o->AddComponent<AdManager>();
        // Has to come before FinishBuilding and the first frame, so that start-up reads the test's
        // file.
        manager->configsFile = settingsFile.string();
        engine.FinishBuilding(*o);
        if (start) Frame();
    }
    // Matches a whole line exactly; part of a message is not found.
    bool Logged(const std::string& text) const {
        return std::find(logLines.begin(), logLines.end(), text) != logLines.end();
    }
    // Makes the newest ad of `format` load and delivers the event.
    void Load(const std::string& format) {
        auto a = net->Last(format);
        ASSERT_TRUE(a) << "no " << format << " was requested";
        // Set before the event, so that a handler which asks IsLoaded gets the right answer.
        a->loaded = true;
        // Calling an empty std::function throws, so each handler is tested first; this lets one
        // helper serve every format.
        if (a->interstitial.loaded) a->interstitial.loaded();
        if (a->rewarded.loaded) a->rewarded.loaded();
        if (a->banner.loaded) a->banner.loaded();
        Frame();
    }
    // Leaves the loaded flag alone and reports no fill. A failed ASSERT here ends this helper, not
    // the test that called it.
    void Fail(const std::string& format) {
        auto a = net->Last(format);
        ASSERT_TRUE(a) << "no " << format << " was requested";
        AdError e{AdErrorCode::NoFill, "No fill."};
        if (a->interstitial.failedToLoad) a->interstitial.failedToLoad(e);
        if (a->rewarded.failedToLoad) a->rewarded.failedToLoad(e);
        if (a->banner.failedToLoad) a->banner.failedToLoad(e);
        Frame();
    }
};

// Records which pop-ups the manager opened.
struct PopUpRecorder : dd::Component {
    std::vector<std::string> opened;
    // Takes all five slots. Until a test adds this component, the manager finds no page from it to
    // open, which the test of an untaken menu ad slot relies on.
    void Awake() override {
        for (AdPopUp p : {AdPopUp::Rate, AdPopUp::Share, AdPopUp::GiftBox, AdPopUp::WatchToUnlock,
                          AdPopUp::MenuAd})
            SetPopUpSlot(p, dd::Ref<dd::Component>(this),
                         [this, p] { opened.emplace_back(AdPopUpName(p)); });
    }
};

}  // namespace ads_test
