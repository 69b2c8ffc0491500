/*
 * Binds members of the advertising components to the text names under which the registry knows
 * them. The category enum is registered first, then each component with its fields and, where it
 * has some to offer, its methods. Coin amounts and durations also carry a range.
 */
#include "ads/register_components.h"

#include "ads/ad_controller.h"
#include "ads/ad_creative_screen.h"
#include "ads/ad_manager.h"
#include "ads/add_coins.h"
#include "ads/firebase_controller.h"
#include "ads/toast_handler.h"
#include "platform/scene_io/registry.h"
#include "platform/ui/widgets.h"

void RegisterAdsComponents(dd::ComponentRegistry& reg) {
    // At the upper limit of 1,000,000, five hours of OfflineBonus_Hour come to 5,000,000, still
    // far below the limit of a 32-bit int. Starting at 0 keeps negative credits out of the range.
    constexpr dd::FieldRange kCoins = dd::FieldRange::Within(0, kMaxRewardCoins);
    using C = AdManager::GameCategory;
    // The strings are independent of the enumerators: renaming an enumerator leaves its text name
    // unchanged, and a new category needs its own pair here to have one.
    reg.Enum<C>({{"Driving", C::Driving},
                 {"Simulation", C::Simulation},
                 {"Action", C::Action},
                 {"Racing", C::Racing},
                 {"Casual", C::Casual},
                 {"Tapping", C::Tapping},
                 {"Match3", C::Match3},
                 {"Other", C::Other}});
    reg.Type<AdManager>("AdManager")
        .Field("Game_Category", &AdManager::Game_Category)
        .Field("b_IslandScape", &AdManager::b_IslandScape)
        .Field("menuAdDelay", &AdManager::menuAdDelay, dd::FieldRange::Within(0, 60))
        .Field("WelcomeGiftReward", &AdManager::WelcomeGiftReward, kCoins)
        .Field("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo, kCoins)
        .Field("OfflineBonus_Hour", &AdManager::OfflineBonus_Hour, kCoins)
        .Field("DailyBonus", &AdManager::DailyBonus, kCoins)
        .Field("configsFile", &AdManager::configsFile)
        .Field("MenuAdTexture", &AdManager::MenuAdTexture)
        .Field("ExitAdTexture", &AdManager::ExitAdTexture)
        .Field("Loading", &AdManager::Loading)
        .Field("Upgrades_N_Camera", &AdManager::Upgrades_N_Camera)
        .Field("LoadingTxt", &AdManager::LoadingTxt)
        .Field("LoadingBar", &AdManager::LoadingBar)
        .Field("LoadingError", &AdManager::LoadingError)
        .Field("LoadingErrorTxt", &AdManager::LoadingErrorTxt)
        .Method("LoadFirstScene", &AdManager::LoadFirstScene)
        .Method("RetryMenuLoad", &AdManager::RetryMenuLoad)
        .Method("CallForLaunchAd", &AdManager::CallForLaunchAd)
        .Method("hideBannerAd", &AdManager::hideBannerAd);
    reg.Type<AdController>("AdController")
        .Field("AdmobInterstialID", &AdController::AdmobInterstialID)
        .Field("AdmobRewardedID", &AdController::AdmobRewardedID)
        .Field("AdmobBannerID", &AdController::AdmobBannerID);
    // Only the two crash-reporter tests get a name here; LogFirebaseEvent and InitializeFirebase
    // are reached from C++.
    reg.Type<FirebaseController>("FirebaseController")
        .Field("topic", &FirebaseController::topic)
        .Method("ThrowUncaughtException", &FirebaseController::ThrowUncaughtException)
        .Method("LogCaughtException", &FirebaseController::LogCaughtException);
    // A negative showSeconds could put the deadline below zero early in a run (1 s - 2 s = -1),
    // which ToastHandler::Update reads as nothing to hide, so the toast would stay up. With 0 the
    // line goes at the next Update.
    reg.Type<ToastHandler>("ToastHandler")
        .Field("line", &ToastHandler::line)
        .Field("lineText", &ToastHandler::lineText)
        .Field("showSeconds", &ToastHandler::showSeconds, dd::FieldRange::Within(0, 60));
    // AutoplayBot presses the AdClose object, and while the screen is up without one it keeps
    // waiting.
    reg.Type<AdCreativeScreen>("AdCreativeScreen")
        .Field("AdCreative", &AdCreativeScreen::AdCreative)
        .Field("AdClose", &AdCreativeScreen::AdClose)
        .Field("AdBanner", &AdCreativeScreen::AdBanner)
        .Field("title", &AdCreativeScreen::title)
        .Field("countdown", &AdCreativeScreen::countdown)
        .Method("Close", &AdCreativeScreen::Close);
}
