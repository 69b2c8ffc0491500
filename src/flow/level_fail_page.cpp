/*
 * Fills in the failed page each time it is enabled and runs its skip control. The texts are
 * rebuilt in OnEnable because the counts they read change between showings, and the reward video's
 * answer arrives through a callback that may outlive the page.
 */
#include "flow/level_fail_page.h"

#include <glm/vec2.hpp>  // widgets.h uses it without including it

#include "ads/ad_manager.h"
#include "flow/click_sound.h"
#include "flow/game_manager.h"
#include "flow/pref_handler.h"
#include "flow/ui_manager.h"
#include "gameplay/fail_collider.h"
#include "gameplay/level_goal.h"
#include "platform/core/saturate.h"
#include "platform/ui/widgets.h"

void LevelFailPage::Awake() {
    if (!Instance) Instance = this;
}

std::string LevelFailPage::CountLine(int collected, int goal) {
    return std::to_string(collected) + " in the container, " + std::to_string(goal) + " needed";
}

void LevelFailPage::OnEnable() {
    if (titleText)
        titleText->text = UIManager::count > 0 ? "Too many balls lost!" : "Out of balls!";
    if (countText) countText->text = CountLine(FailCollider::BowlCollectedCount, CurrentGoal());
}

void LevelFailPage::SkipClicked() {
    ClickSound();
    if (!AdManager::instance) return;
    // The result may come after the page is gone (another scene): then it is dropped.
    dd::Ref<LevelFailPage> self(this);
    AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
        if (!rewarded || !self) return;
        // NextLevel goes by the highest unlocked level, so the unlock must be stored first:
        // failing level 12 with 12 unlocked stores 13, then loads it.
        if (GameManager::Currentlevel == PrefHandler::TotalUnlockedLevels())
            PrefHandler::SetTotalUnlockedLevels(dd::SaturatingAdd(GameManager::Currentlevel, 1));
        if (GameManager* manager = GameManager::Instance()) manager->NextLevel();
    });
}
