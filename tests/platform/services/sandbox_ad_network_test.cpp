// The sandbox ad network: served on its own thread after the latency, filled or failed as the
// settings and the live overrides say, and creatives that play out by themselves with no screen.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/services/ad_overrides.h"
#include "platform/services/app.h"
#include "platform/services/sandbox_ad_network.h"
#include "processes.h"

using namespace dd::services;

namespace {

// Only IsNetworkReachable matters here; the other overrides are there because the class must be
// complete to be created.
struct Offline final : AppService {
    bool OpenUrl(const std::string&) override { return false; }
    std::string PackageId() const override { return ""; }
    std::string DisplayName() const override { return ""; }
    bool IsNetworkReachable() const override { return false; }
    void SetFullScreen(bool) override {}
    void SetScreenSleep(bool) override {}
    void Quit() override {}
};

// What an ad's events said, and on which thread.
struct Seen {
    // Events arrive on the network's thread, so Add takes this lock. The tests read the list
    // straight after Advance returns and so count on the callbacks that were due having run by
    // then.
    std::mutex mutex;
    std::vector<std::string> events;
    bool offMain = true;
    // Taken when the object is made, so a Seen has to be constructed on the test's own thread. A
    // single event arriving on that thread turns offMain false for good.
    std::thread::id main = std::this_thread::get_id();
    void Add(std::string e) {
        std::lock_guard lock(mutex);
        if (std::this_thread::get_id() == main) offMain = false;
        events.push_back(std::move(e));
    }
    // The callbacks keep a bare pointer to this object, so it must outlive the ad that holds them:
    // the tests declare seen before the ad, which is then destroyed first.
    RewardedEvents Rewarded() {
        RewardedEvents e;
        e.loaded = [this] { Add("loaded"); };
        e.failedToLoad = [this](const AdError& err) { Add("failed " + err.ToString()); };
        e.opening = [this] { Add("opening"); };
        e.failedToShow = [this](const AdError&) { Add("failedToShow"); };
        e.earned = [this](const AdReward&) { Add("earned"); };
        e.closed = [this] { Add("closed"); };
        return e;
    }
};

class SandboxTest : public ::testing::Test {
protected:
    // The overrides and the installed app are shared by the whole process, so they are put back
    // here or the next test would start with them.
    void TearDown() override {
        AdOverride() = {};
        InstallApp(nullptr);
    }
    // Fixed values in place of the shipped ones: with half a second of latency and a fill rate of
    // 1, a request is filled unless an override or the missing network says otherwise.
    SandboxAdSettings Settings() {
        SandboxAdSettings s;
        s.latencySeconds = 0.5f;
        s.fillRate = 1;
        return s;
    }
};

}  // namespace

TEST_F(SandboxTest, ARequestIsServedOnTheNetworksThreadOnceItsLatencyHasPassed) {
    DD_NEEDS_THREADS();
    SandboxAdNetwork net(Settings());
    Seen seen;
    auto ad = net.CreateRewarded("sandbox-rewarded", seen.Rewarded());
    ad->Load();
    // 0.4 seconds is short of the 0.5 of latency, so nothing may have happened yet. The next step
    // brings the total to 0.9 and the answer is due.
    net.Advance(0.4);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    net.Advance(0.5);
    EXPECT_EQ(seen.events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(seen.offMain);
    EXPECT_TRUE(ad->IsLoaded());

    // No screen installed: the video plays out at once, reward first.
    ad->Show();
    // A loaded ad is good for one showing: it stops counting as loaded as soon as Show returns,
    // before time moves on.
    EXPECT_FALSE(ad->IsLoaded());
    net.Advance(0.6);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"loaded", "opening", "earned", "closed"}));
    EXPECT_TRUE(seen.offMain);
}

TEST_F(SandboxTest, OverridesAndReachabilityDecideEachRequest) {
    struct Case {
        const char* name;
        float fill;
        bool online;
        AdViewing viewing;
        std::vector<std::string> events;
    };
    // The settings ask for a fill rate of 1 throughout, so the second row shows the override
    // winning over them, and the third shows that a missing network fails a request that would
    // have been filled. Closing early leaves out the earned event but still ends with closed.
    std::vector<Case> cases = {
        {"fill, close early", 1, true, AdViewing::CloseEarly, {"loaded", "opening", "closed"}},
        {"no fill", 0, true, AdViewing::Player, {"failed Code 3: No fill."}},
        {"offline", 1, false, AdViewing::Player, {"failed Code 2: No network connection."}},
    };
    for (const Case& c : cases) {
        AdOverride().fillRate = c.fill;
        AdOverride().viewing = c.viewing;
        InstallApp(c.online ? nullptr : std::make_unique<Offline>());
        SandboxAdNetwork net(Settings());
        Seen seen;
        auto ad = net.CreateRewarded("sandbox-rewarded", seen.Rewarded());
        ad->Load();
        net.Advance(1);
        // The failed rows never load, and skipping Show for them keeps failedToShow out of their
        // event lists.
        if (ad->IsLoaded()) ad->Show();
        net.Advance(2);
        EXPECT_EQ(seen.events, c.events) << c.name;
    }
}

TEST_F(SandboxTest, ADestroyedAdRaisesNothingMore) {
    SandboxAdNetwork net(Settings());
    Seen seen;
    auto ad = net.CreateRewarded("sandbox-rewarded", seen.Rewarded());
    ad->Load();
    // The request is still waiting when its ad goes. Five seconds is well past the latency, so an
    // answer that was not dropped would show up in the list.
    ad.reset();
    net.Advance(5);
    EXPECT_TRUE(seen.events.empty());
}

TEST_F(SandboxTest, FlakyRequestsFailSomeWithTheErrorMix) {
    AdOverride().flaky = true;
    SandboxAdNetwork net(Settings());
    Seen seen;
    std::vector<std::unique_ptr<RewardedAd>> ads;
    for (int i = 0; i < 60; ++i) {
        ads.push_back(net.CreateRewarded("sandbox-rewarded", seen.Rewarded()));
        ads.back()->Load();
    }
    net.Advance(10);
    int loaded = 0, noFill = 0, network = 0;
    for (auto& e : seen.events) {
        loaded += e == "loaded";
        noFill += e == "failed Code 3: No fill.";
        network += e == "failed Code 2: Network error.";
    }
    // Each of the 60 requests must be answered exactly once, whether it loads or fails.
    EXPECT_EQ(seen.events.size(), 60u);
    // The bounds are wide on purpose: they ask for a real mix of outcomes, with both successes and
    // failures above 10 of 60, without fixing the proportions.
    EXPECT_GT(loaded, 10);
    EXPECT_GT(noFill + network, 10);
    EXPECT_GT(network, 0);
}

TEST_F(SandboxTest, BadSettingsAreNamedAndKeepTheirDefaults) {
    std::vector<std::string> problems;
    SandboxAdSettings s = ParseSandboxAdSettings(
        R"({"fillRate": 2, "latencySeconds": 0.1, "errors": {"Gremlins": 1}, "colour": 1})",
        "sandbox_ads.json", &problems);
    // The value 2 is refused and not clamped to 1, while the good latency beside it is still read.
    EXPECT_EQ(s.fillRate, SandboxAdSettings{}.fillRate);
    EXPECT_FLOAT_EQ(s.latencySeconds, 0.1f);
    ASSERT_EQ(problems.size(), 3u);
    // In the order of the keys, which the JSON reader sorts.
    EXPECT_EQ(problems[0], "SANDBOX ADS: sandbox_ads.json: field 'colour': unknown field; ignored");
    // An unknown name inside errors puts that whole field back to its default, whereas an unknown
    // key at the top level is merely ignored.
    EXPECT_EQ(problems[1],
              "SANDBOX ADS: sandbox_ads.json: field 'errors': unknown field 'Gremlins'; using the "
              "default");
    EXPECT_EQ(problems[2],
              "SANDBOX ADS: sandbox_ads.json: field 'fillRate': 2 is outside [0, 1]; using the "
              "default");
}
