/*
 * Hands the game's static variables, one by one, to KeepPerEngine, so that an engine with its own
 * state works on its own copy of the level, pages, managers and events. Nothing here reads or
 * changes the game. The list is written by hand and nothing finds such variables by itself, so a
 * new static instance, event or counter that a level can touch needs its own line.
 */
#include "cli/per_engine_state.h"

#include "ads/ad_controller.h"
#include "ads/ad_creative_screen.h"
#include "ads/ad_manager.h"
#include "ads/firebase_controller.h"
#include "ads/toast_handler.h"
#include "flow/game_manager.h"
#include "flow/level_fail_page.h"
#include "flow/loader.h"
#include "flow/logo.h"
#include "flow/sound_manager.h"
#include "flow/ui_manager.h"
#include "gameplay/ball_assets.h"
#include "gameplay/fail_collider.h"
#include "platform/core/engine_local.h"
#include "popups/coins_added_popup.h"
#include "popups/daily_gift_page.h"
#include "popups/date_controller.h"
#include "popups/exit_popup.h"
#include "popups/gift_box_popup.h"
#include "popups/menu_ad_page.h"
#include "popups/menu_rewards.h"
#include "popups/notification_handler.h"
#include "popups/offline_earnings_page.h"
#include "popups/rate_page.h"
#include "popups/share_page.h"
#include "popups/social_btns_controller.h"
#include "popups/watch_to_unlock_popup.h"
#include "popups/welcome_gift_page.h"
#include "shop/shop_manager.h"
#include "terrain/current_level.h"

namespace dd::cli {

void KeepGameStatePerEngine() {
    // Set before the list runs, so a second call returns without handing any variable over twice.
    // It is a plain bool, so the first call must finish before another thread can make one.
    static bool done = false;
    if (done) return;
    done = true;
    // The level being played, its panels' state and its counts.
    KeepPerEngine(CurrentLevelNumber());
    // Events count as state too: a listener added in one engine must not hear of a win in another.
    KeepPerEngine(GameManager::OnWin);
    KeepPerEngine(GameManager::OnLose);
    KeepPerEngine(GameManager::OnMoneyChange);
    KeepPerEngine(UIManager::instance);
    KeepPerEngine(UIManager::count);
    // The only entry that passes a value beside the variable, here the state Play.
    KeepPerEngine(UIManager::CurrentState, UIManager::GameState::Play);
    KeepPerEngine(FailCollider::BowlCollectedCount);
    KeepPerEngine(LevelFailPage::Instance);
    KeepPerEngine(Loader::instance);
    KeepPerEngine(SoundManager::Instance);
    KeepPerEngine(Logo::instance);
    KeepPerEngine(BallAssets::Instance);
    KeepPerEngine(ShopManager::OnSkinsChanged);
    // The pages, the advertising and the analytics a level's scene or the launch may hold.
    KeepPerEngine(MenuRewards::handledThisRun);
    KeepPerEngine(CoinsAddedPopUp::instance);
    KeepPerEngine(DailyGiftPage::Instance);
    KeepPerEngine(DateController::Instance);
    KeepPerEngine(ExitPopUp::instance);
    KeepPerEngine(GiftBoxPopUp::instance);
    KeepPerEngine(MenuAdPage::instance);
    KeepPerEngine(NotificationHandler::Instance);
    KeepPerEngine(OfflineEarningsPage::Instance);
    KeepPerEngine(RatePage::instance);
    // Kept along with the page's instance, so a callback set in one engine does not run for
    // another's page.
    KeepPerEngine(RatePage::RateSuccessCallBack);
    KeepPerEngine(SharePage::instance);
    KeepPerEngine(SocialBtnsController::instance);
    KeepPerEngine(WatchToUnlockPopUp::instance);
    KeepPerEngine(WelcomeGiftPage::instance);
    KeepPerEngine(AdController::Instance);
    KeepPerEngine(AdCreativeScreen::Instance);
    KeepPerEngine(AdManager::instance);
    KeepPerEngine(FirebaseController::Instance);
    KeepPerEngine(ToastHandler::Instance);
}

}  // namespace dd::cli
