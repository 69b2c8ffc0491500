/*
 * Turns the level's outcome events into panels and the panel buttons into rewards, level changes
 * and advertising calls. A win is parked in winToShow_ until the save is confirmed or the wait
 * runs out, and then ShowWonLook fills the card; a loss shows at once. Reward videos answer later
 * through a callback, and only a granted reward pays coins.
 */
#include "flow/ui_manager.h"

#include "flow/sound_manager.h"

#include <string>

#include "ads/ad_manager.h"
#include "ads/analytics_events.h"
#include "flow/click_sound.h"
#include "flow/game_manager.h"
#include "flow/wallet.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report_line.h"
#include "platform/core/saturate.h"
#include "platform/core/time.h"
#include "platform/prefs/persist.h"
#include "platform/ui/widgets.h"

namespace {
constexpr int kVideoCoins = 100;

// A reward-video result for `method` of this panel manager, dropped if it is gone by then.
RewardVideoCallback ResultFor(UIManager* panels, void (UIManager::*method)(bool)) {
    // The callback holds a Ref and not the raw pointer, because the scene may have been replaced
    // by the time the video ends.
    dd::Ref<UIManager> ref(panels);
    return [ref, method](bool rewarded) {
        if (UIManager* p = ref.get()) (p->*method)(rewarded);
    };
}
}  // namespace

void UIManager::Start() {
    instance = this;
}

void UIManager::OnEnable() {
    GameManager::OnWin.Add(this, &UIManager::ShowWinPanel);
    GameManager::OnLose.Add(this, &UIManager::ShowLostPanel);
}

void UIManager::OnDisable() {
    GameManager::OnWin.Remove(this, &UIManager::ShowWinPanel);
    GameManager::OnLose.Remove(this, &UIManager::ShowLostPanel);
}

void UIManager::ShowWinPanel(int points) {
    winToShow_ = points;
    winWaited_ = 0;
    // Where the save is already confirmed the card shows within this call; otherwise Update takes
    // over.
    if (dd::prefs_persist::Saved()) ShowWonLook();
}

// In a page the won level reaches IndexedDB a moment after it is written: the card waits for it,
// so a tab closed as soon as the card shows keeps the win. A copy that never answers does not
// hold the card for good.
void UIManager::Update() {
    // Tests whether a win is waiting, not its amount, so a win worth 0 coins still gets its card.
    if (!winToShow_) return;
    winWaited_ += dd::Time::unscaledDeltaTime();
    // Saved is checked before the time limit, so a save confirmed in the very frame the wait runs
    // out logs no error.
    if (dd::prefs_persist::Saved()) {
        ShowWonLook();
    } else if (winWaited_ >= kWinSaveWaitSeconds) {
        dd::log::Error("UIManager: the won level is not confirmed saved after ",
                       kWinSaveWaitSeconds, " s; the card shows anyway");
        ShowWonLook();
    }
}

void UIManager::ShowWonLook() {
    // Needs a waiting win: both callers make sure of one. Clearing it here stops Update from
    // showing the card again.
    const int points = *winToShow_;
    winToShow_.reset();
    dd::report::Line("panel won");
    if (gameOverAnim) {
        gameOverAnim->SetBool("Win", true);
        gameOverAnim->SetBool("Lose", false);
    }
    if (collectedPointsText) collectedPointsText->text = "+" + std::to_string(points);
    if (levelCompletdText)
        levelCompletdText->text =
            "Level " + std::to_string(GameManager::Currentlevel) + " completed!";
}

void UIManager::ShowLostPanel() {
    if (!gameOverAnim) return;
    // Both bools are written, so the animator never holds Win and Lose as true together.
    gameOverAnim->SetBool("Win", false);
    gameOverAnim->SetBool("Lose", true);
}

void UIManager::HideMenu() {
    if (menuAnim) menuAnim->SetBool("Show", false);
}

void UIManager::Next() {
    ClickSound();
    if (GameManager* manager = GameManager::Instance()) {
        // The coins of the level just won are paid before NextLevel moves on.
        manager->GetReward(1);
        manager->NextLevel();
    }
}

void UIManager::NextRewarded() {
    // The two flags exclude each other, and they change even when there is no advertising manager
    // to ask for a video.
    reward1 = true;
    reward2 = false;
    if (AdManager::instance)
        AdManager::instance->ShowRewardVideoWithCallback(ResultFor(this, &UIManager::GetReward));
}

void UIManager::MoneyForVideoAds() {
    reward1 = false;
    reward2 = true;
    if (AdManager::instance)
        AdManager::instance->ShowRewardVideoWithCallback(ResultFor(this, &UIManager::GetReward2));
}

void UIManager::GetReward(bool get) {
    if (!get) return;
    if (GameManager* manager = GameManager::Instance()) {
        manager->GetReward(5);
        manager->NextLevel();
    }
}

void UIManager::GetReward2(bool get) {
    // A refused or unfinished video pays nothing; a granted one adds a fixed sum and, unlike
    // GetReward, stays on the current level.
    if (!get) return;
    CreditCoins(kVideoCoins);
}

void UIManager::ShowLevelFail() {
    dd::log::Info("UIManager: level failed panel");
    LogLevelFail(GameManager::Currentlevel);
    if (LfPanel) LfPanel->SetActive(true);
    if (SoundManager::Instance) SoundManager::Instance->Fail();
    // The delay lets the panel and the fail sound come first. It runs even when LfPanel is not
    // set.
    Invoke(&UIManager::CALL_LFAD, 1.5f);
}

void UIManager::CALL_LFAD() {
    if (!AdManager::instance) return;
    // The level's own number, so the settings' level lists pace the pop-ups.
    AdManager::instance->RunActions(Actiontype::Lvl_Fail, GameManager::Currentlevel, 0);
    AdManager::instance->RunActions(PageType::LFPage, GameManager::Currentlevel, 0);
}
