/*
 * Runs one ad slot each for interstitials, rewarded videos and banners against the ad network. A
 * request creates an object under a new serial number and loads it; the network's answers return
 * through Handover as main-thread calls carrying that serial, and IsCurrent drops those that no
 * longer match. Load results drive the request and loaded flags, failed loads go through
 * NextPossible, and rewarded and banner outcomes are passed on to AdManager. Awake fills empty
 * unit ids before requests use them, and Start must run Init, because until then interstitial and
 * banner requests end in their test branches.
 */
#include "ads/ad_controller.h"

#include <algorithm>
#include <exception>

#include "ads/ad_manager.h"
#include "ads/analytics_events.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/report_line.h"
#include "platform/services/deployment.h"

namespace {

const char* NetworkName(AdController::AdType t) {
    return t == AdController::AdType::Admob ? "Admob" : "IronSource";
}

// The fallback step shared by the three formats: the next network of `order` after `current`,
// wrapping; the primary network's request runs again, the second network ends the cycle.
template <class Request>
bool NextPossible(int loopCount, int limit, AdController::AdType current,
                  const std::vector<AdController::AdType>& order, Request request) {
    // Callers raise their count before asking, so a limit of 1 allows the first request and no
    // retry: the count is already 1 when its failure arrives. The limit also ends the recursion
    // when request() lands in a test branch and comes straight back here. The empty check keeps
    // the modulo below from dividing by zero.
    if (loopCount >= limit || order.empty()) return false;
    auto it = std::find(order.begin(), order.end(), current);
    // A network missing from the order gives -1, so the step starts at entry 0. With {Admob,
    // IronSource} and Admob current, next is 1: nothing is requested, yet the result is true
    // because the limit was not reached. With {Admob} alone, next is (0 + 1) % 1 = 0 and Admob is
    // requested again.
    int pos = it == order.end() ? -1 : int(it - order.begin());
    size_t next = size_t(pos + 1) % order.size();
    if (order[next] == AdController::AdType::Admob) request();
    return true;
}

}  // namespace

// Builds the callback that the network may call from its own thread. The queue is fetched now and
// shared, so the callback needs no engine lookup and the queue lives as long as the callback does.
// Arguments are copied into the posted step because the references end when the callback returns.
// The Ref is resolved inside that step, so an adapter destroyed in the meantime turns the event
// into nothing.
template <class... A>
auto AdController::Handover(void (AdController::*handler)(uint64_t, A...), uint64_t sender) {
    std::shared_ptr<dd::MainThreadQueue> queue = dd::Engine::Current().sharedQueue();
    dd::Ref<AdController> self(this);
    return [queue, self, handler, sender](const A&... args) {
        queue->Post([self, handler, sender, args...] {
            if (AdController* c = self.get()) (c->*handler)(sender, args...);
        });
    };
}

void AdController::Awake() {
    if (Instance && Instance.get() != this) return;  // a second launch object is going away
    Instance = this;
    const auto& deployment = dd::services::Deployment();
    if (AdmobInterstialID.empty()) AdmobInterstialID = deployment.interstitialUnitId;
    if (AdmobRewardedID.empty()) AdmobRewardedID = deployment.rewardedUnitId;
    if (AdmobBannerID.empty()) AdmobBannerID = deployment.bannerUnitId;
}

// Switches both test branches off, which is what lets later interstitial and banner requests reach
// the network. The loop counts are left alone, so requests made before Start still count towards
// the limits.
void AdController::Init() {
    IsInterstitialAdRequested = IsRewardAdRequested = IsBannerAdRequested = false;
    IsAdmobBannerAdLoaded = IsShowingAdmobBannerAd = false;
    IsIronsourceBannerAdLoaded = IsShowingIronsourceBannerAd = false;
    IsVideoRewarded = false;
    InterstitalLoopRequestTest = BannerLoopRequestTest = false;
}

void AdController::Start() {
    if (Instance.get() != this) return;
    Init();
    dd::services::RequestConfiguration config;
    config.childDirected = dd::services::ChildDirectedTreatment::Unspecified;
    config.testDeviceIds = {"SIMULATOR"};
    // Set before Initialize, so the configuration is in place when the network starts up.
    dd::services::Ads().SetRequestConfiguration(config);
    std::shared_ptr<dd::MainThreadQueue> queue = dd::Engine::Current().sharedQueue();
    dd::Ref<AdController> self(this);
    dd::services::Ads().Initialize([queue, self] {
        queue->Post([self] {
            if (self) self->HandleInitCompleteAction();
        });
    });
}

void AdController::Update() {
    // Unscaled time keeps the network's schedule moving while an ad card holds the game's time
    // scale at 0.
    if (Instance.get() == this) dd::services::Ads().Advance(dd::Time::unscaledTime());
}

void AdController::OnDestroy() {
    dd::log::Info("---------- AdController OnDestroy");
    DestroyAdmobBannerAd();
    AdmobInterstitialAd.reset();
    AdmobRewardedAd.reset();
    // A duplicate that is going away must not clear the reference to the adapter in use.
    if (Instance == this) Instance = nullptr;
}

bool AdController::IsCurrent(const char* format, uint64_t sender, uint64_t current) const {
    // Serial 0 marks an empty slot, and real serials start at 1 because the counter is raised
    // before use. If object 4 was replaced by object 5, a late event carrying 4 fails here and
    // cannot touch the flags that now describe 5.
    if (sender == current && sender != 0) return true;
    dd::log::Info("---- late ", format, " event of an ad object that is gone; ignored");
    return false;
}

void AdController::HandleInitCompleteAction() {
    dd::log::Info("IIIIIIIIIIIII Admob Init Complete");
}

// ---- interstitial ----

void AdController::RequestAdmobInterstitial() {
    // The flag stays true after a successful load and is cleared by a show or a failed load, so a
    // pending or waiting ad is kept rather than replaced.
    if (IsInterstitialAdRequested || (AdmobInterstitialAd && AdmobInterstitialAd->IsLoaded())) {
        dd::log::Info("IIIIIIIIIIIIII Admob Ad Ready Already(interstitial) so returning");
        return;
    }
    if (InterstitalLoopRequestTest) {
        CurrentInterstitialAdType_Request = AdType::Admob;
        IsInterstitialAdRequested = false;
        // The count has to rise before the fallback step. If the order holds Admob alone, that
        // step calls this method again, and with a limit of 2 the second pass reaches the limit
        // and stops.
        ++RequestInterstitialLoopCheckCount;
        Request_NextPossible_InterstitialAd();
        return;
    }
    AdmobInterstitialAd.reset();
    IsInterstitialAdRequested = true;
    CurrentInterstitialAdType_Request = AdType::Admob;
    ++RequestInterstitialLoopCheckCount;
    // One counter serves all three formats, so a serial is not reused within this adapter. It is
    // stored beside the object before Load(), so the load events find a matching slot.
    uint64_t serial = ++nextSerial_;
    dd::services::InterstitialEvents events;
    events.loaded = Handover(&AdController::Admob_HandleOnAdLoaded, serial);
    events.failedToLoad = Handover(&AdController::Admob_HandleOnAdFailedToLoad, serial);
    events.opened = Handover(&AdController::Admob_HandleOnAdOpened, serial);
    events.closed = Handover(&AdController::Admob_HandleOnAdClosed, serial);
    AdmobInterstitialAd.ad =
        dd::services::Ads().CreateInterstitial(AdmobInterstialID, std::move(events));
    AdmobInterstitialAd.serial = serial;
    dd::report::Line("ad interstitial requested");
    AdmobInterstitialAd->Load();
}

void AdController::ShowAdmobInterstitial() {
    if (AdmobInterstitialAd && AdmobInterstitialAd->IsLoaded()) {
        // Cleared before showing so that the closed event may release the object. Left true, it
        // would make Admob_HandleOnAdClosed keep the used ad and the next request return early.
        IsInterstitialAdRequested = false;
        AdmobInterstitialAd->Show();
    }
}

void AdController::Request_NextPossible_InterstitialAd() {
    if (!NextPossible(RequestInterstitialLoopCheckCount, possibleInterstitialRequestTypeCount,
                      CurrentInterstitialAdType_Request, Interstital_Pref_Order,
                      [this] { RequestAdmobInterstitial(); }))
        dd::log::Info("IIIIIIIIIIIIII interstitial request loop finished");
}

void AdController::Show_NextPossible_InterstitialAd() {
    for (AdType t : Interstital_Pref_Order) {
        if (t == AdType::Admob && AdmobInterstitialAd && AdmobInterstitialAd->IsLoaded()) {
            ShowAdmobInterstitial();
            return;
        }
        dd::log::Info("----- Interstital ad not available");
    }
}

void AdController::Admob_HandleOnAdLoaded(uint64_t sender) {
    if (!IsCurrent("interstitial", sender, AdmobInterstitialAd.serial)) return;
    dd::log::Info("IIIIIIIIIIIIII HandleAdLoaded event received");
    dd::report::Line("ad interstitial loaded");
}

void AdController::Admob_HandleOnAdFailedToLoad(uint64_t sender, dd::services::AdError error) {
    if (!IsCurrent("interstitial", sender, AdmobInterstitialAd.serial)) return;
    dd::log::Info("IIIIIIIIIIIIII HandleFailedToReceiveAd event received with message: ",
                  error.ToString());
    dd::report::Line("ad interstitial failed");
    // Must be cleared before the fallback, or a repeated Admob request would return at once as
    // already pending.
    IsInterstitialAdRequested = false;
    Request_NextPossible_InterstitialAd();
}

void AdController::Admob_HandleOnAdOpened(uint64_t sender) {
    if (!IsCurrent("interstitial", sender, AdmobInterstitialAd.serial)) return;
    dd::log::Info("IIIIIIIIIIIIII HandleAdOpened event received");
    ReportAdShown("interstitial");
}

void AdController::Admob_HandleOnAdClosed(uint64_t sender) {
    if (!IsCurrent("interstitial", sender, AdmobInterstitialAd.serial)) return;
    dd::log::Info("IIIIIIIIIIIIII HandleAdClosed event received");
    dd::report::Line("ad interstitial closed");
    // With a new request in flight the object is that request's: leave it alone.
    if (!IsInterstitialAdRequested) AdmobInterstitialAd.reset();
}

// ---- rewarded ----

void AdController::RequestAdmobRewardedAd() {
    // Unlike the other two formats this one has no test branch, so a request made before Start
    // goes to the network. The flag stays set from the request until the load fails or the shown
    // video closes.
    if (IsRewardAdRequested || IsRewardedAdLoaded()) {
        dd::log::Info("RRRRRRRR RequestAdmobRewardedAd already requested or loaded so returning");
        return;
    }
    AdmobRewardedAd.reset();
    IsRewardAdRequested = true;
    CurrentRewardAdType_Request = AdType::Admob;
    ++RequestRewardedLoopCheckCount;
    uint64_t serial = ++nextSerial_;
    dd::services::RewardedEvents events;
    events.loaded = Handover(&AdController::HandleRewardedAdLoaded, serial);
    events.failedToLoad = Handover(&AdController::HandleRewardedAdFailedToLoad, serial);
    events.opening = Handover(&AdController::HandleRewardedAdOpening, serial);
    events.failedToShow = Handover(&AdController::HandleRewardedAdFailedToShow, serial);
    events.earned = Handover(&AdController::HandleUserEarnedReward, serial);
    events.closed = Handover(&AdController::HandleRewardedAdClosed, serial);
    AdmobRewardedAd.ad = dd::services::Ads().CreateRewarded(AdmobRewardedID, std::move(events));
    AdmobRewardedAd.serial = serial;
    dd::report::Line("ad rewarded requested");
    AdmobRewardedAd->Load();
}

bool AdController::IsRewardedAdLoaded() const {
    return AdmobRewardedAd && AdmobRewardedAd->IsLoaded();
}

void AdController::ShowAdmobRewardedAd() {
    if (!IsRewardedAdLoaded()) {
        dd::log::Info("RRRRR Show Admob reward ad not ready try other");
        return;
    }
    RewardCheckCount = 0;
    earnedSeen_ = closedSeen_ = false;
    // Remembered apart from the slot because the closed event empties the slot while the earned
    // event may still be on its way. The counter and both seen marks restart here, so each show
    // collects its own pair of events.
    shownReward_ = AdmobRewardedAd.serial;
    AdmobRewardedAd->Show();
}

void AdController::Request_NextPossible_RewardedAd() {
    // With the default limit of 1, the first failed load already ends the cycle. The toast appears
    // only when videos are requested on demand, where a player is waiting for an answer; a failed
    // background preload stays silent.
    if (NextPossible(RequestRewardedLoopCheckCount, possibleRewardedRequestTypeCount,
                     CurrentRewardAdType_Request, Rewarded_Pref_Order,
                     [this] { RequestAdmobRewardedAd(); }))
        return;
    dd::log::Info("RRRRRRRR rewarded request loop finished");
    if (AdManager::instance && AdManager::instance->M_Ad_Configs.IsRwdAdBreakEnabled == 1)
        AdManager::instance->ShowToast(AdManager::kRewardNotAvailable);
}

void AdController::Show_NextPossible_RewardAd() {
    dd::log::Info("RRRRR Show_NextPossible_RewardAd Rewarded_Pref_Order.Count=",
                  Rewarded_Pref_Order.size());
    for (AdType t : Rewarded_Pref_Order) {
        dd::log::Info("RRRRR ", NetworkName(t));
        if (t == AdType::Admob && IsRewardedAdLoaded()) {
            ShowAdmobRewardedAd();
            return;
        }
    }
    dd::log::Info("RRRRRRR Rewarded ad not available");
    if (AdManager::instance) AdManager::instance->ShowToast(AdManager::kRewardNotAvailable);
}

void AdController::HandleRewardedAdLoaded(uint64_t sender) {
    if (!IsCurrent("rewarded", sender, AdmobRewardedAd.serial)) return;
    dd::log::Info("RRRRRRRR admob HandleRewardedAdLoaded event received");
    dd::report::Line("ad rewarded loaded");
    if (AdManager* m = AdManager::instance.get()) m->RewardedLoaded();
    // On demand: the video the player asked for is shown as soon as it is there.
    if (AdManager* m = AdManager::instance.get();
        m && m->M_Ad_Configs.IsRwdAdBreakEnabled == 1 && m->HasPendingReward())
        ShowAdmobRewardedAd();
}

void AdController::HandleRewardedAdFailedToLoad(uint64_t sender, dd::services::AdError error) {
    if (!IsCurrent("rewarded", sender, AdmobRewardedAd.serial)) return;
    dd::log::Info("RRRRRRRR admob HandleRewardedAdFailedToLoad event received with message: ",
                  error.ToString());
    dd::report::Line("ad rewarded failed");
    IsRewardAdRequested = false;
    Request_NextPossible_RewardedAd();
    // The flag tells whether the fallback started another request. If it did, the cycle is still
    // open and the manager is not told yet; if the step ended on the second network or at the
    // limit, the flag is still false and the cycle has failed.
    if (!IsRewardAdRequested && AdManager::instance) AdManager::instance->RewardedCycleFailed();
}

void AdController::HandleRewardedAdOpening(uint64_t sender) {
    if (!IsCurrent("rewarded", sender, shownReward_)) return;
    dd::log::Info("RRRRRRRR admob HandleRewardedAdOpening event received");
    ReportAdShown("rewarded");
}

void AdController::HandleRewardedAdFailedToShow(uint64_t sender, dd::services::AdError error) {
    dd::log::Info("RRRRRRRR admob HandleRewardedAdFailedToShow event received with message: ",
                  error.ToString());
    if (sender == AdmobRewardedAd.serial) dd::report::Line("ad rewarded failed");
}

// Exceptions from the reward code are logged and stopped here, so the closed handler can still go
// on to request the next video. The result counts as delivered even then and is not tried again.
void AdController::DeliverReward(bool rewarded, const char* errorText) {
    if (!AdManager::instance) return;
    try {
        AdManager::instance->VideoWatchedSuccessfully(rewarded);
    } catch (const std::exception& e) {
        dd::log::Error(errorText, e.what());
    } catch (...) {
        dd::log::Error(errorText, "unknown exception");
    }
}

void AdController::HandleUserEarnedReward(uint64_t sender, dd::services::AdReward) {
    // Events of an earlier show, and repeats, count for nothing.
    if (!IsCurrent("rewarded", sender, shownReward_) || earnedSeen_) return;
    earnedSeen_ = true;
    IsVideoRewarded = true;
    dd::report::Line("ad rewarded rewarded");
    // Whichever of the two events comes second delivers. If video 7 closes first, the count is 1
    // and the slot is emptied; the earned event with serial 7 still matches shownReward_, makes
    // the count 2 and delivers true. A video closed before its reward stays at 1 and delivers
    // nothing.
    if (++RewardCheckCount == 2) DeliverReward(true, "RRRRRRRR Admob Exception e=");
}

void AdController::HandleRewardedAdClosed(uint64_t sender) {
    if (!IsCurrent("rewarded", sender, shownReward_) || closedSeen_) return;
    closedSeen_ = true;
    dd::report::Line("ad rewarded closed");
    IsRewardAdRequested = false;
    // The slot may already hold a newer object, which must survive the closing of the old one.
    if (AdmobRewardedAd.serial == sender) AdmobRewardedAd.reset();
    if (++RewardCheckCount == 2)
        DeliverReward(IsVideoRewarded, "RRRRRRRR Admob reward Exception e=");
    // Outside on-demand mode the next video is loaded ahead. This comes after the flag and slot
    // were cleared, since a request made earlier would be turned away, and after delivery, so the
    // finished video's result is handled first.
    if (AdManager* m = AdManager::instance.get(); m && m->M_Ad_Configs.IsRwdAdBreakEnabled != 1)
        m->RequestRewardVideo();
}

// ---- banner ----

void AdController::RequestAdmobBanner() {
    if (IsBannerAdRequested || IsAdmobBannerAdLoaded) {
        dd::log::Info("BBBBBBBB ----- RequestAdmobBanner already request or loaded so returning");
        return;
    }
    IsBannerAdRequested = true;
    IsAdmobBannerAdLoaded = false;
    ++RequestBannerLoopCheckCount;
    CurrentBannerAdType_Request = AdType::Admob;
    if (BannerLoopRequestTest) {
        // Undone before the fallback, so that a repeated Admob request is not refused as pending.
        // With the default limit of 1 the fallback stops at once, because the count was raised to
        // 1 above.
        IsBannerAdRequested = false;
        Request_NextPossible_BannerAd();
        return;
    }
    AdmobBannerView.reset();  // only one that failed to load
    uint64_t serial = ++nextSerial_;
    dd::services::BannerEvents events;
    events.loaded = Handover(&AdController::HandleOnBannerAdLoaded, serial);
    events.failedToLoad = Handover(&AdController::HandleOnBannerAdFailedToLoad, serial);
    events.opened = Handover(&AdController::HandleOnBannerAdOpened, serial);
    events.closed = Handover(&AdController::HandleOnBannerAdClosed, serial);
    AdmobBannerView.ad =
        dd::services::Ads().CreateBanner(AdmobBannerID, dd::services::BannerSize::Standard,
                                         dd::services::BannerPosition::Bottom, std::move(events));
    AdmobBannerView.serial = serial;
    dd::report::Line("ad banner requested");
    AdmobBannerView->Load();
}

void AdController::Request_NextPossible_BannerAd() {
    if (!NextPossible(RequestBannerLoopCheckCount, possibleBannerRequestTypeCount,
                      CurrentBannerAdType_Request, Banner_Pref_Order,
                      [this] { RequestAdmobBanner(); }))
        dd::log::Info("BBBBBBBB banner request loop finished");
}

void AdController::ShowAdmobBannerAd() {
    // The loaded flag implies that a view exists: it is set by the current view's loaded event and
    // cleared before the view is destroyed. Code that drops the view must keep that order, because
    // Show() is called here without a null check.
    if (IsAdmobBannerAdLoaded && !IsShowingAdmobBannerAd) {
        AdmobBannerView->Show();
        IsShowingAdmobBannerAd = true;
        ReportAdShown("banner");
        return;
    }
    IsBannerAdRequested = false;
    Show_NextPossible_BannerAd();
}

void AdController::Show_NextPossible_BannerAd() {
    for (AdType t : Banner_Pref_Order) {
        // A banner already on screen is passed over, so it is not reported as shown a second time.
        if (t == AdType::Admob && IsAdmobBannerAdLoaded && !IsShowingAdmobBannerAd &&
            AdmobBannerView) {
            AdmobBannerView->Show();
            IsShowingAdmobBannerAd = true;
            ReportAdShown("banner");
            return;
        }
        dd::log::Info("----- Banner ad not available");
    }
}

void AdController::HideAdmobBannerAd() {
    dd::log::Info("BBBBBBBB HideAdmobBannerAd AdmobBannerView=",
                  AdmobBannerView ? AdmobBannerView->ToString() : "null");
    if (AdmobBannerView && IsAdmobBannerAdLoaded) {
        AdmobBannerView->Hide();
        // Hiding keeps the view and its loaded flag, so the banner can be shown again without a
        // new request. The closed line is reported just when it was really visible, which keeps
        // repeated hides quiet.
        if (IsShowingAdmobBannerAd) dd::report::Line("ad banner closed");
        IsShowingAdmobBannerAd = false;
    }
}

void AdController::HideAllBannerAds() {
    if (IsAdmobBannerAdLoaded || IsShowingAdmobBannerAd) HideAdmobBannerAd();
}

bool AdController::IsBannerAdAvailable() const {
    return IsAdmobBannerAdLoaded || IsIronsourceBannerAdLoaded;
}

void AdController::DestroyAdmobBannerAd() {
    dd::log::Info("BBBBBBBB Destroy AdmobBannerAd");
    if (!AdmobBannerView) return;
    IsAdmobBannerAdLoaded = IsShowingAdmobBannerAd = false;
    AdmobBannerView.reset();
}

void AdController::HandleOnBannerAdLoaded(uint64_t sender) {
    if (!IsCurrent("banner", sender, AdmobBannerView.serial)) return;
    dd::log::Info("BBBBBBBB HandleOnBannerAdLoaded");
    dd::report::Line("ad banner loaded");
    // Set before the manager is called, because the show methods refuse a banner that is not
    // marked as loaded.
    IsAdmobBannerAdLoaded = true;
    if (AdManager::instance) AdManager::instance->CheckNShowBannerAd();
}

void AdController::HandleOnBannerAdFailedToLoad(uint64_t sender, dd::services::AdError error) {
    if (!IsCurrent("banner", sender, AdmobBannerView.serial)) return;
    dd::log::Info("BBBBBBBB HandleOnBannerAdFailedToLoad message: ", error.ToString());
    dd::report::Line("ad banner failed");
    IsBannerAdRequested = false;
    Request_NextPossible_BannerAd();
}

void AdController::HandleOnBannerAdOpened(uint64_t) {
    dd::log::Info("BBBBBBBB banner opened");
}

void AdController::HandleOnBannerAdClosed(uint64_t) {
    dd::log::Info("BBBBBBBB banner closed");
}
