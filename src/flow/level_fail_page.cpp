/*
 * Turns a skip click into a reward-video request whose callback unlocks and loads the next level.
 */
#include "flow/level_fail_page.h"

#include "ads/ad_manager.h"
#include "flow/click_sound.h"
#include "flow/game_manager.h"
#include "flow/pref_handler.h"
#include "platform/core/saturate.h"

void LevelFailPage::Awake() {
    if (!Instance) Instance = this;
}

void LevelFailPage::SkipClicked() {
    ClickSound();
    if (!AdManager::instance) return;
    // The result may come after the page is gone (another scene): then it is dropped.
    dd::Ref<LevelFailPage> self(this);
    AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
        if (!rewarded || !self) return;
        // Skipping a failed level 4 with 4 unlocked stores 5; skipping a replayed level 2 leaves
        // the stored 4 alone.
        if (GameManager::Currentlevel == PrefHandler::TotalUnlockedLevels())
            PrefHandler::SetTotalUnlockedLevels(dd::SaturatingAdd(GameManager::Currentlevel, 1));
        if (GameManager* manager = GameManager::Instance()) manager->NextLevel();
    });
}
