// Reward videos after failed loads, on the sandbox network: page changes ask again with a growing
// gap, a press with nothing loaded asks at once and says so, and once the network fills the next
// press pays once.
#include "ads/ads_fixture.h"

#include "ads/toast_handler.h"
#include "platform/core/report_line.h"
#include "platform/core/time.h"
#include "platform/services/ad_overrides.h"
#include "platform/services/sandbox_ad_network.h"

using namespace ads_test;

namespace {

class RewardRetry : public AdsTest {
protected:
    std::vector<double> requests;  // unscaled times of the rewarded requests
    std::vector<std::string> toasts;
    int listener = 0;

    void SetUp() override {
        AdsTest::SetUp();
        SandboxAdSettings s;
        s.latencySeconds = 0.6f;
        InstallAds(std::make_unique<SandboxAdNetwork>(s));
        dd::services::AdOverride().fillRate = 0;
        listener = dd::report::AddListener([this](const std::string& line) {
            if (line == "ad rewarded requested") requests.push_back(dd::Time::unscaledTime());
            if (line.rfind("toast ", 0) == 0) toasts.push_back(line.substr(6));
        });
    }
    void Launch(const nlohmann::json& settings = BaseSettings()) {
        dd::GameObject* toast = engine.CreateObject("Toast");
        toast->AddComponent<ToastHandler>();
        engine.DontDestroyOnLoad(toast);  // the menu load replaces the launch scene
        MakeManager(settings);
        manager->RunActions(Actiontype::Menu_Play, 1, 0);  // the first video, which fails
    }
    void TearDown() override {
        dd::report::RemoveListener(listener);
        dd::services::AdOverride() = {};
        AdsTest::TearDown();
    }
    // A page change every second for `seconds`.
    void BrowsePages(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            RunFor(1);
            manager->RunActions(PageType::Settings, 1, 0);
        }
    }
};

}  // namespace

TEST_F(RewardRetry, PageChangesAskAgainWithAGrowingGapUpToAMinute) {
    Launch();
    BrowsePages(250);
    ASSERT_GE(requests.size(), 6u);
    EXPECT_LE(requests.size(), 8u);  // not once a page
    std::vector<double> gaps;
    for (size_t i = 1; i < requests.size(); ++i) gaps.push_back(requests[i] - requests[i - 1]);
    // Each gap is the delay after the failed load (0.6 s) rounded up to the next page change.
    EXPECT_GE(gaps[0], AdManager::kFirstRewardRetry);
    EXPECT_LE(gaps[0], AdManager::kFirstRewardRetry + 2);
    for (size_t i = 1; i < gaps.size(); ++i) {
        EXPECT_GE(gaps[i], std::min(2 * gaps[i - 1] - 3, double(AdManager::kLastRewardRetry)))
            << "gap " << i;
        EXPECT_LE(gaps[i], AdManager::kLastRewardRetry + 2) << "gap " << i;
    }
    EXPECT_EQ(manager->RewardRetryDelay(), AdManager::kLastRewardRetry);
    EXPECT_TRUE(toasts.empty());  // nobody asked for a video
}

TEST_F(RewardRetry, APressWithNothingLoadedToastsAsksAtOnceAndTheNextPressPaysOnce) {
    Launch();
    BrowsePages(20);  // two retries have failed; the next one is a while off
    const size_t before = requests.size();
    std::vector<bool> results;
    auto ask = [&] { manager->ShowRewardVideoWithCallback([&](bool r) { results.push_back(r); }); };
    ask();
    EXPECT_EQ(toasts, std::vector<std::string>{AdManager::kRewardNotAvailable});
    EXPECT_EQ(requests.size(), before + 1);  // without waiting for the page retry
    ask();                                   // still on its way: no second request
    EXPECT_EQ(requests.size(), before + 1);
    EXPECT_EQ(toasts.size(), 2u);

    dd::services::AdOverride().fillRate = 1;
    BrowsePages(40);
    ASSERT_TRUE(adapter->IsRewardedAdLoaded());
    EXPECT_EQ(manager->RewardRetryDelay(), AdManager::kFirstRewardRetry);
    EXPECT_TRUE(results.empty());  // the presses that found nothing are not paid later
    ask();                         // no creative screen: the video plays out at once
    RunFor(1);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(RewardRetry, OnDemandModeKeepsItsOwnRules) {
    nlohmann::json s = BaseSettings();
    s["IsRwdAdBreakEnabled"] = 1;
    Launch(s);
    const size_t before = requests.size();
    BrowsePages(120);
    EXPECT_EQ(requests.size(), before);  // only a press asks
    manager->ShowRewardVideoWithCallback([](bool) {});
    RunFor(1);
    EXPECT_EQ(requests.size(), before + 1);
    EXPECT_EQ(toasts, std::vector<std::string>{AdManager::kRewardNotAvailable});  // at the failure
}
