/*
 * Turns pages and actions reported through RunActions into ad requests, ad shows and pop-ups,
 * according to the switches and lists in M_Ad_Configs. The rotation positions are shared state:
 * SetInitialAdIndex has to place them before a request or show can match a network, and later
 * shows or requests advance them. A reward callback is stored by ShowRewardVideoWithCallback and
 * delivered by VideoWatchedSuccessfully. AdController::Instance is looked up afresh at each use,
 * and its absence makes that ad step do nothing.
 */
#include "ads/ad_manager.h"

#include <algorithm>
#include <exception>

#include "ads/ad_controller.h"
#include "ads/analytics_events.h"
#include "ads/popup_slots.h"
#include "ads/toast_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/saturate.h"
#include "platform/core/time.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"

namespace {

// The network codes of the rotation lists.
constexpr int kAdmob = 1;
constexpr int kIronSource = 3;

// An index outside the list gives 0, which is neither network code, so callers can compare the
// result without checking bounds. With {1, 3}, index 1 gives 3, while 2 and the starting position
// -1 give 0.
int At(const std::vector<int>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : 0;
}

// Runs one step of starting a request cycle; what it throws is logged, never passed on.
template <class F>
void Guarded(F step) {
    try {
        // The step runs before Guarded returns, so the raw controller pointer captured by the
        // callers is not kept beyond the call.
        step();
    } catch (const std::exception& e) {
        dd::log::Error("Request Ad With Delay exception=", e.what());
    } catch (...) {
        dd::log::Error("Request Ad With Delay exception=unknown");
    }
}

}  // namespace

// The table is indexed by the enum's number, so its order must follow PageType. A value past the
// end, or a negative one turned into a huge size_t, gives "?".
const char* PageTypeName(PageType page) {
    static const char* names[] = {"Menu",   "LvlSelection", "Upgrade",  "InGame", "LCPage",
                                  "LFPage", "Pause",        "Settings", "Store",  "Loading"};
    size_t i = size_t(page);
    return i < std::size(names) ? names[i] : "?";
}

// Works like PageTypeName: a new Actiontype needs its name at the same position here.
const char* ActiontypeName(Actiontype action) {
    static const char* names[] = {"Launch_Ad",    "Menu_Play",   "LvlSelection_Play",
                                  "Upgrade_Play", "Lvl_Win",     "Lvl_Fail",
                                  "Pause_Home",   "Pause_Click", "LC_Next"};
    size_t i = size_t(action);
    return i < std::size(names) ? names[i] : "?";
}

// ---- start-up preparation ----

void AdManager::InitValues() {
    IsMenuLoaded = false;
    IsMenuAdShown = false;
    // Awake calls this after loading the settings, so these two lists replace the loaded ones;
    // RotationBannerAdsList stays as loaded.
    M_Ad_Configs.RotationAdsList = {kAdmob};
    M_Ad_Configs.RotationVideoAdsList = {kAdmob};
    if (dd::GameObject* o = Upgrades_N_Camera.get()) o->SetActive(false);
}

void AdManager::SetDefaultValues() {
    // Keeps the banner down during the launch; OnSceneLoaded, or a RunActions page that allows it,
    // lifts this later.
    IsForceHideBannerAd = true;
    if (AdController* c = AdController::Instance.get()) {
        c->possibleInterstitialRequestTypeCount = 0;
        c->possibleRewardedRequestTypeCount = 0;
        c->possibleBannerRequestTypeCount = 0;
    }
    // -1 stands before the first entry, so the next advance lands on 0.
    AdIndexAtRAdsList = AdIndexAtVideoRAdsList = AdIndexAtBannerAdsList = -1;
    // Dated one full delay back so the first ad need not wait: with AdDelay 30 this is -30, and
    // ShowAd's test becomes now >= 0.
    M_Ad_Configs.LastAdShownTime = -float(M_Ad_Configs.AdDelay);
}

// Rebuilds the controller's preference orders and counts from the rotation lists, then puts each
// position on its first entry. Orders and counts are emptied first, so calling it again does not
// add the entries twice.
void AdManager::SetInitialAdIndex() {
    SetDefaultValues();
    if (AdController* c = AdController::Instance.get()) {
        using T = AdController::AdType;
        c->Interstital_Pref_Order.clear();
        c->Rewarded_Pref_Order.clear();
        c->Banner_Pref_Order.clear();
        for (int code : M_Ad_Configs.RotationAdsList) {
            // Codes skipped here still hold their place in the rotation list. For {2, 1} the order
            // has one entry, yet position 0 reads 2 and matches no network.
            if (code != kAdmob && code != kIronSource) continue;
            c->Interstital_Pref_Order.push_back(code == kAdmob ? T::Admob : T::IronSource);
            ++c->possibleInterstitialRequestTypeCount;
        }
        for (int code : M_Ad_Configs.RotationVideoAdsList) {
            if (code == kIronSource) c->Rewarded_Pref_Order.push_back(T::IronSource);
            if (code != kAdmob) continue;
            c->Rewarded_Pref_Order.push_back(T::Admob);
            ++c->possibleRewardedRequestTypeCount;
        }
        for (int code : M_Ad_Configs.RotationBannerAdsList) {
            if (code != kAdmob && code != kIronSource) continue;
            c->Banner_Pref_Order.push_back(code == kAdmob ? T::Admob : T::IronSource);
            ++c->possibleBannerRequestTypeCount;
        }
    }
    // Must follow SetDefaultValues: each advance moves -1 to 0, and a format with an empty list
    // stays at -1.
    setNextInterstitialAdIndex();
    setNextVideoAdIndex();
    SetBannerAdIndex();
}

// A format whose list is empty is never requested or shown, so its position stays as it is.
void AdManager::setNextInterstitialAdIndex() {
    if (M_Ad_Configs.RotationAdsList.empty()) return;
    // The remainder wraps the position: with two entries it goes -1, 0, 1, 0.
    AdIndexAtRAdsList = (AdIndexAtRAdsList + 1) % int(M_Ad_Configs.RotationAdsList.size());
}

void AdManager::SetBannerAdIndex() {
    if (M_Ad_Configs.RotationBannerAdsList.empty()) return;
    AdIndexAtBannerAdsList =
        (AdIndexAtBannerAdsList + 1) % int(M_Ad_Configs.RotationBannerAdsList.size());
}

void AdManager::setNextVideoAdIndex() {
    if (M_Ad_Configs.RotationVideoAdsList.empty()) return;
    // A 1 in the second priority entry pins rewarded videos to the first network of the list.
    // Otherwise the position moves on and wraps.
    if (AdIndexAtVideoRAdsList == -1 || At(M_Ad_Configs.AdPriorityList, 1) == 1)
        AdIndexAtVideoRAdsList = 0;
    else
        AdIndexAtVideoRAdsList =
            (AdIndexAtVideoRAdsList + 1) % int(M_Ad_Configs.RotationVideoAdsList.size());
}

// ---- pages and actions ----

void AdManager::RunActions(PageType page, int LvlNo, int) {
    // Concerns rewarded videos alone, so it can run ahead of the page's own rules.
    PageChanged();
    // Only the page's wish; CheckNShowBannerAd weighs it against IsForceHideBannerAd once the
    // switch has settled that flag.
    IsShowBannerAd = M_Ad_Configs.BannerAt(page);
    dd::log::Error("------- RunActions pageType=", PageTypeName(page), " Currentlevelnumber",
                   LvlNo);
    switch (page) {
        case PageType::Menu:
            // Requests the interstitial already on the page whose play action may show it, giving
            // it time to load.
            if (M_Ad_Configs.ActionOn(Actiontype::Menu_Play)) RequestAd();
            // The page takes its slot only when its picture loaded.
            if (M_Ad_Configs.IsMenuAdOn == 1 && !IsMenuAdShown && MenuAdTexture &&
                HasPopUp(AdPopUp::MenuAd)) {
                // The menu ad and the banner exclude each other, so the banner is held back before
                // the pop-up opens.
                IsForceHideBannerAd = true;
                OpenPopUp(AdPopUp::MenuAd);
                IsMenuAdShown = true;
                dd::log::Info("BBBBBBB Menu show menu ad");
            } else {
                IsForceHideBannerAd = false;
                dd::log::Info("BBBBBBB Menu check banner ad");
            }
            break;
        case PageType::LvlSelection:
        case PageType::Upgrade: {
            bool levels = page == PageType::LvlSelection;
            if (M_Ad_Configs.ActionOn(levels ? Actiontype::LvlSelection_Play
                                             : Actiontype::Upgrade_Play))
                RequestAd();
            const char* key = levels ? "LevelsPageNavigationCount" : "UpgradePageNavigationCount";
            // A missing counter reads as 1, so the first visit stores 2. The saturating add holds
            // the count at its limit instead of overflowing.
            PageNavigateCount = dd::SaturatingAdd(dd::PlayerPrefs::GetInt(key, 1), 1);
            dd::PlayerPrefs::SetInt(key, PageNavigateCount);
            break;
        }
        case PageType::InGame:
            if (M_Ad_Configs.IsAdsOn == 1) RequestAd();
            IsForceHideBannerAd = false;
            break;
        case PageType::LCPage:
            // If level 5 is in both the gift and the rating list, the gift box opens and
            // RatePopUpWaiting is set. The rate pop-up then comes at a later completed level where
            // no reward pop-up opens, even if that level is not in the rating list.
            if (!CheckAndDisplayLCpopUp(LvlNo))
                CheckAndDisplayRateNSharePopUp(LvlNo);
            else if (Ad_Configs::InList(M_Ad_Configs.RatingPopInLevels, LvlNo))
                RatePopUpWaiting = true;
            break;
        case PageType::LFPage:
            CheckAndDisplayLFpopUp(LvlNo);
            break;
        default:
            break;
    }
    // Has to come after the switch, because several cases change IsForceHideBannerAd.
    CheckNShowBannerAd();
}

void AdManager::RunActions(Actiontype action, int LvlNo, int) {
    dd::log::Error("------- RunActions ActionType=", ActiontypeName(action), " Currentlevelnumber",
                   LvlNo, "::currentActionindex=", int(action));
    // Outside on-demand mode the first action of the run starts the first rewarded request. The
    // flag also lets PageChanged begin retrying, so it is set whatever came of the request.
    if (M_Ad_Configs.IsRwdAdBreakEnabled != 1 && !RequestRwdFirstTime) {
        RequestRewardVideo();
        RequestRwdFirstTime = true;
    }
    if (M_Ad_Configs.ActionOn(action)) {
        ShowAd();
        // Switched off after its first use, so a repeated Launch_Ad shows nothing more.
        if (action == Actiontype::Launch_Ad) M_Ad_Configs.SetActionOn(Actiontype::Launch_Ad, false);
    }
}

// ---- interstitials ----

void AdManager::ShowAd() {
    dd::log::Info("------------- ShowAd ");
    double now = dd::Time::time();
    // With the last ad at 40 and AdDelay 30, a call at 69 is refused and one at 70 passes. A
    // position still at -1 or an empty list refuses too.
    bool allowed = AdIndexAtRAdsList >= 0 && !M_Ad_Configs.RotationAdsList.empty() &&
                   now >= double(M_Ad_Configs.LastAdShownTime) + M_Ad_Configs.AdDelay;
    if (!allowed) {
        dd::log::Error("------- Wait for addelay or Ads Not Activated");
        return;
    }
    if (At(M_Ad_Configs.RotationAdsList, AdIndexAtRAdsList) == kAdmob) {
        dd::log::Info("----- Show Admob Interstitial Ad");
        if (AdController* c = AdController::Instance.get()) c->ShowAdmobInterstitial();
    } else {
        dd::log::Error("----------- Ads Not Activated");
    }
    // The delay restarts with each call that passed the check, not when an ad closes.
    M_Ad_Configs.LastAdShownTime = float(now);
    // A 1 in the first priority entry keeps interstitials on the current network; a missing entry
    // reads as 0 and lets them rotate.
    if (At(M_Ad_Configs.AdPriorityList, 0) != 1) setNextInterstitialAdIndex();
}

void AdManager::RequestAd() {
    dd::log::Error("-------- Request Ad");
    if (M_Ad_Configs.IsAdsOn != 1) return;
    AdController* c = AdController::Instance.get();
    if (!c) return;
    c->RequestInterstitialLoopCheckCount = 0;
    if (M_Ad_Configs.RotationAdsList.empty()) return;
    // Guarded keeps an exception from the adapter from cutting RunActions short, so the page's
    // pop-up and banner steps still run.
    if (At(M_Ad_Configs.RotationAdsList, AdIndexAtRAdsList) == kAdmob)
        Guarded([c] { c->RequestAdmobInterstitial(); });
}

// ---- reward videos ----

void AdManager::RequestRewardVideo() {
    dd::log::Info("RRRRRRRRRRR  RequestRewardVideo");
    AdController* c = AdController::Instance.get();
    if (!c) return;
    c->RequestRewardedLoopCheckCount = 0;
    if (M_Ad_Configs.RotationVideoAdsList.empty()) return;
    if (At(M_Ad_Configs.RotationVideoAdsList, AdIndexAtVideoRAdsList) != kAdmob) return;
    Guarded([c] { c->RequestAdmobRewardedAd(); });
    // On-demand mode advances here because ShowRewardVideoWithCallback returns before its own
    // advance. In the other mode the show does it, so a request must leave the position alone.
    if (M_Ad_Configs.IsRwdAdBreakEnabled == 1) setNextVideoAdIndex();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    dd::log::Info("------------ ShowRewardVideoWithCallback Ad 111111");
    RewardSuccessEvent = std::move(SuccessCallback);  // a pending one is dropped uncalled
    // In on-demand mode a press only starts a request; nothing preloaded is looked for.
    if (M_Ad_Configs.IsRwdAdBreakEnabled == 1) {
        RequestRewardVideo();
        return;
    }
    AdController* c = AdController::Instance.get();
    // Read before the show call, which may change the loaded state, so the answer describes what
    // this press found.
    const bool ready = c && c->IsRewardedAdLoaded();
    if (c && At(M_Ad_Configs.RotationVideoAdsList, AdIndexAtVideoRAdsList) == kAdmob)
        c->ShowAdmobRewardedAd();
    setNextVideoAdIndex();
    if (ready) return;
    // The callback stays pending; the player presses again once a video is there.
    ShowToast(kRewardNotAvailable);
    // A request already on its way is left to finish rather than doubled.
    if (c && !c->IsRewardAdRequested) {
        RequestRewardVideo();
        RequestRwdFirstTime = true;
    }
}

void AdManager::PageChanged() {
    // Retries belong to preloading mode and start only after a first request was made.
    if (M_Ad_Configs.IsRwdAdBreakEnabled == 1 || !RequestRwdFirstTime) return;
    AdController* c = AdController::Instance.get();
    if (!c || c->IsRewardAdRequested || c->IsRewardedAdLoaded()) return;
    if (dd::Time::unscaledTime() < rewardRetryAt_) return;
    dd::log::Info("RRRRRRRR no rewarded video loaded or on its way: asking again");
    RequestRewardVideo();
}

void AdManager::RewardedCycleFailed() {
    if (M_Ad_Configs.IsRwdAdBreakEnabled == 1) return;
    // Uses the delay as it was before doubling. A first failure at 100 allows a retry from 104,
    // and the waits after later failures are 8, 16, 32 and then 60, since 64 is capped.
    rewardRetryAt_ = double(dd::Time::unscaledTime()) + rewardRetryDelay_;
    rewardRetryDelay_ = std::min(rewardRetryDelay_ * 2, kLastRewardRetry);
}

void AdManager::RewardedLoaded() {
    rewardRetryDelay_ = kFirstRewardRetry;
    rewardRetryAt_ = 0;
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
    // With the callback cleared on delivery, a second report for the same video ends here, which
    // keeps the promise of at most one call.
    if (!RewardSuccessEvent) return;
    // Moved out before the call, so a callback that asks for another video keeps its new one; if
    // it throws, it is put back and stays pending.
    RewardVideoCallback callback = std::move(RewardSuccessEvent);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly;
    // HasPendingReward is then false while the callback runs.
    RewardSuccessEvent = nullptr;
    try {
        callback(isRewarded);
    } catch (...) {
        // Put back only if the callback stored no newer one before throwing, as the newer request
        // wins.
        if (!RewardSuccessEvent) RewardSuccessEvent = std::move(callback);
        throw;
    }
    // Reached only when the callback returned normally, so a grant that threw is not logged.
    if (isRewarded) LogRewardGranted();
}

// ---- banner ----

void AdManager::Request_Banner_Ad() {
    AdController* c = AdController::Instance.get();
    if (!c) return;
    c->RequestBannerLoopCheckCount = 0;
    if (M_Ad_Configs.RotationBannerAdsList.empty()) return;
    if (At(M_Ad_Configs.RotationBannerAdsList, AdIndexAtBannerAdsList) == kAdmob)
        Guarded([c] { c->RequestAdmobBanner(); });
}

void AdManager::CheckNShowBannerAd() {
    dd::log::Error(" BBBBBB Check NShowBannerAd IsShowBannerAd=", IsShowBannerAd ? "True" : "False",
                   "::IsForceHideBannerAd=", IsForceHideBannerAd ? "True" : "False");
    AdController* c = AdController::Instance.get();
    if (!c) return;
    if (!IsShowBannerAd || IsForceHideBannerAd) {
        // Also called for a banner that is loaded but not yet on screen.
        if (c->IsAdmobBannerAdLoaded || c->IsShowingAdmobBannerAd) c->HideAdmobBannerAd();
        return;
    }
    // With no banner loaded this call only requests one and shows nothing itself.
    if (!c->IsAdmobBannerAdLoaded && !c->IsIronsourceBannerAdLoaded) {
        Request_Banner_Ad();
        return;
    }
    if (At(M_Ad_Configs.RotationBannerAdsList, AdIndexAtBannerAdsList) == kAdmob)
        c->ShowAdmobBannerAd();
}

// Leaves IsShowBannerAd and IsForceHideBannerAd as they are, so the next CheckNShowBannerAd can
// bring the banner back.
void AdManager::hideBannerAd() {
    dd::log::Error("--- AdManager HideBanner Ad");
    AdController* c = AdController::Instance.get();
    if (c && (c->IsAdmobBannerAdLoaded || c->IsShowingAdmobBannerAd)) c->HideAdmobBannerAd();
}

// ---- level-based pop-ups ----

bool AdManager::isWifi_OR_Data_Availble() const {
    return dd::services::App().IsNetworkReachable();
}

bool AdManager::CheckAndDisplayRateNSharePopUp(int LvlNo) {
    dd::log::Error("---- Check And Display RatePopup Lvno=", LvlNo);
    bool online = isWifi_OR_Data_Availble();
    const bool due = RatePopUpWaiting || Ad_Configs::InList(M_Ad_Configs.RatingPopInLevels, LvlNo);
    // "IsRated" is stored as text, and a missing key counts as not rated. While offline nothing
    // opens and a waiting rate pop-up keeps waiting.
    if (online && due && dd::PlayerPrefs::GetString("IsRated", "false") == "false") {
        dd::log::Info("---- Check And Display RatePopup before check ratepop");
        RatePopUpWaiting = false;
        OpenPopUp(AdPopUp::Rate);
    } else if (online && Ad_Configs::InList(M_Ad_Configs.SharingPopInLevels, LvlNo)) {
        OpenPopUp(AdPopUp::Share);
    }
    return false;
}

bool AdManager::CheckAndDisplayLCpopUp(int LvlNo) {
    if (!isWifi_OR_Data_Availble()) return false;
    // The gift box wins when a level is in both lists. The result of OpenPopUp is passed on, so a
    // false lets RunActions try the rate or share pop-up.
    if (Ad_Configs::InList(M_Ad_Configs.GiftPopInLevels, LvlNo)) return OpenPopUp(AdPopUp::GiftBox);
    if (Ad_Configs::InList(M_Ad_Configs.WatchToUnlockPopList_LC, LvlNo) &&
        dd::PlayerPrefs::GetInt("UpgradeSingleItemWatch", 0) == 0)
        return OpenPopUp(AdPopUp::WatchToUnlock);
    return false;
}

bool AdManager::CheckAndDisplayLFpopUp(int LvlNo) {
    if (!isWifi_OR_Data_Availble()) return false;
    // Unlike after a completed level, "UpgradeSingleItemWatch" is not consulted here.
    if (Ad_Configs::InList(M_Ad_Configs.WatchToUnlockPopList_LF, LvlNo))
        return OpenPopUp(AdPopUp::WatchToUnlock);
    return false;
}

// ---- toast ----

void AdManager::ShowToast(std::string msg) {
    dd::log::Info("--------------------- show msg 11111");
    if (ToastHandler* t = ToastHandler::Instance.get()) t->ShowToast(msg);
}
