// The level-failed page's skip through the whole ad layer as shipped: the launch scene's object,
// the sandbox network on its thread and the creative screen, with the viewing override deciding
// whether the reward video is watched to the end.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "ads/ad_controller.h"
#include "ads/ad_creative_screen.h"
#include "ads/ad_manager.h"
#include "cli/game_setup.h"
#include "flow/game_manager.h"
#include "flow/level_fail_page.h"
#include "flow/pref_handler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/scene_file.h"
#include "platform/services/ad_overrides.h"
#include "platform/services/sandbox_ad_network.h"

namespace {

// Runs the same skip once for each way of viewing the video, from a level 3 that is the last one
// unlocked.
class SkipWithVideo : public ::testing::TestWithParam<dd::services::AdViewing> {
protected:
    void SetUp() override {
        dd::log::SetSink([](dd::log::Level, std::string_view) {});
        dd::PlayerPrefs::SetStore(nullptr);
        // Preferences are shared by the process, so money or progress left by an earlier test must
        // not leak in.
        dd::PlayerPrefs::DeleteAll();
        dd::services::InstallAds(
            std::make_unique<dd::services::SandboxAdNetwork>(dd::services::LoadSandboxAdSettings(
                dd::Assets::ContentRoot() / "settings" / "sandbox_ads.json")));
        dd::services::AdOverride().fillRate = 1;
        // Has to come before the first scene is loaded, since loading creates the components by
        // their registered types.
        dd::cli::RegisterAllComponents();
        engine = std::make_unique<dd::Engine>();
        engine->scenes().SetSource(&source);
        std::string error;
        ASSERT_TRUE(dd::LoadBuildList(dd::BuildListFile(), engine->scenes(), error)) << error;
        ASSERT_TRUE(engine->scenes().LoadSceneNow("Launch", error)) << error;
        RunFor(2);  // the menu, and the first video asked for by the play button's action
        // Makes level 3 both the current and the highest unlocked level, so a successful skip
        // shows as a change from 3 to 4.
        PrefHandler::SetTotalUnlockedLevels(3);
        GameManager::Currentlevel = 3;
        AdManager::instance->RunActions(Actiontype::Menu_Play, 1, 0);
        ASSERT_TRUE(engine->scenes().LoadSceneNow("lvl 3", error)) << error;
        RunFor(2);
        ASSERT_TRUE(AdController::Instance->IsRewardedAdLoaded());
    }
    void TearDown() override {
        // The engine goes first, so its components are destroyed while the ad network is still
        // installed.
        engine.reset();
        dd::services::InstallAds(nullptr);
        dd::services::AdOverride() = {};
        dd::log::SetSink(nullptr);
        dd::log::SetEnabled(true);
    }
    void RunFor(float seconds) {
        // Counts simulated frames rather than real time: 2 seconds are 120 ticks and 0.2 seconds
        // are 12.
        for (int i = 0; i < int(seconds * 60); ++i) engine->Tick(1.0f / 60);
    }

    // Declared before the engine, which holds a pointer to it, so it is destroyed after the
    // engine.
    dd::SceneFileSource source;
    std::unique_ptr<dd::Engine> engine;
};

}  // namespace

TEST_P(SkipWithVideo, WatchedToTheEndUnlocksAndLoadsTheNextLevelClosedEarlyChangesNothing) {
    bool watch = GetParam() == dd::services::AdViewing::WatchToEnd;
    dd::services::AdOverride().viewing = GetParam();
    // The default of -1 lets a missing entry compare equal before and after, and a newly written
    // one show up.
    int money = dd::PlayerPrefs::GetInt("Money", -1);
    auto* page = engine->FindObjectOfType<LevelFailPage>(true);  // on the hidden failed panel
    ASSERT_TRUE(page);
    page->SkipClicked();
    RunFor(0.2f);
    // Demands an open screen only when the video is watched; one closed early may already be gone
    // after 12 frames.
    EXPECT_TRUE(AdCreativeScreen::Instance->IsUp() || !watch);
    RunFor(8);
    EXPECT_FALSE(AdCreativeScreen::Instance->IsUp());
    EXPECT_EQ(engine->scenes().GetActiveScene().name, watch ? "lvl 4" : "lvl 3");
    EXPECT_EQ(PrefHandler::TotalUnlockedLevels(), watch ? 4 : 3);
    if (!watch) {
        EXPECT_EQ(dd::PlayerPrefs::GetInt("Money", -1), money);
    }
    // Fails only if a watched video leaves its reward pending; after an early close nothing is
    // checked here.
    EXPECT_FALSE(AdManager::instance->HasPendingReward() && watch);
}

// Makes two tests, ending in /0 for WatchToEnd and /1 for CloseEarly.
INSTANTIATE_TEST_SUITE_P(Viewing, SkipWithVideo,
                         ::testing::Values(dd::services::AdViewing::WatchToEnd,
                                           dd::services::AdViewing::CloseEarly));
