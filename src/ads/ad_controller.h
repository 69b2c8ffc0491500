#pragma once
// The adapter between the advertising rules (AdManager) and the ad network (services::Ads()):
// one ad object per format, the request, show, hide and destroy steps, the request and loaded
// flags, the fallback to the next network of a format's preference order, and the reward result
// made from the network's two end-of-video events.
//
// The network raises its events on its own thread; every handler below runs on the main thread,
// handed over through the engine's main-thread queue. Events of an ad object that is no longer the
// current one (a late event of a destroyed object) are logged and dropped. A reward result is
// delivered once per shown video, when both its earned and its closed event have arrived,
// whatever their order and however often either repeats.
//
// The unit ids default to the deployment settings. The second network (IronSource) is listed in
// the preference orders only: requesting and showing through it does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/ad_network.h"

// Holds an ad object; a copy of a component holds none (ad objects are never shared).
template <class T>
struct OwnedAd {
    std::unique_ptr<T> ad;
    uint64_t serial = 0;  // which object it is, for telling late events apart
    OwnedAd() = default;
    OwnedAd(const OwnedAd&) {}
    OwnedAd& operator=(const OwnedAd&) = delete;
    T* operator->() const { return ad.get(); }
    explicit operator bool() const { return ad != nullptr; }
    void reset() {
        ad.reset();
        serial = 0;
    }
};

class AdController : public dd::Component {
public:
    enum class AdType { Admob = 0, IronSource = 1 };

    static inline dd::Ref<AdController> Instance;

    std::string AdmobInterstialID;
    std::string AdmobRewardedID;
    std::string AdmobBannerID;
    OwnedAd<dd::services::InterstitialAd> AdmobInterstitialAd;
    OwnedAd<dd::services::RewardedAd> AdmobRewardedAd;
    OwnedAd<dd::services::BannerView> AdmobBannerView;
    bool IsInterstitialAdRequested = false;
    bool IsRewardAdRequested = false;
    bool IsBannerAdRequested = false;
    bool IsAdmobBannerAdLoaded = false;
    bool IsShowingAdmobBannerAd = false;
    bool IsIronsourceBannerAdLoaded = false;
    bool IsShowingIronsourceBannerAd = false;
    int possibleInterstitialRequestTypeCount = 2;
    int possibleRewardedRequestTypeCount = 1;
    int possibleBannerRequestTypeCount = 1;
    int RequestInterstitialLoopCheckCount = 0;
    int RequestRewardedLoopCheckCount = 0;
    int RequestBannerLoopCheckCount = 0;
    AdType CurrentInterstitialAdType_Request = AdType::Admob;
    AdType CurrentRewardAdType_Request = AdType::Admob;
    AdType CurrentBannerAdType_Request = AdType::Admob;
    std::vector<AdType> Interstital_Pref_Order{AdType::Admob, AdType::IronSource};
    std::vector<AdType> Rewarded_Pref_Order{AdType::Admob, AdType::IronSource};
    std::vector<AdType> Banner_Pref_Order{AdType::Admob, AdType::IronSource};
    bool IsVideoRewarded = false;
    // Test switches: a request made before the adapter starts is not sent but treated as an
    // immediate failure of the primary network.
    bool InterstitalLoopRequestTest = true;
    bool BannerLoopRequestTest = true;

    void Awake() override;
    void Start() override;
    void Update() override;  // lets the network serve what is due
    void OnDestroy() override;

    void Init();
    void RequestAdmobInterstitial();
    void ShowAdmobInterstitial();
    void RequestAdmobRewardedAd();
    void ShowAdmobRewardedAd();
    void RequestAdmobBanner();
    void ShowAdmobBannerAd();
    void HideAdmobBannerAd();
    void DestroyAdmobBannerAd();
    void Request_NextPossible_InterstitialAd();
    void Request_NextPossible_RewardedAd();
    void Request_NextPossible_BannerAd();
    void Show_NextPossible_InterstitialAd();
    void Show_NextPossible_RewardAd();
    void Show_NextPossible_BannerAd();
    void HideAllBannerAds();
    bool IsBannerAdAvailable() const;
    // True while a rewarded object exists and reports loaded.
    bool IsRewardedAdLoaded() const;

    // Event handlers; `sender` is the serial of the ad object that raised the event.
    void Admob_HandleOnAdLoaded(uint64_t sender);
    void Admob_HandleOnAdFailedToLoad(uint64_t sender, dd::services::AdError error);
    void Admob_HandleOnAdOpened(uint64_t sender);
    void Admob_HandleOnAdClosed(uint64_t sender);
    void HandleRewardedAdLoaded(uint64_t sender);
    void HandleRewardedAdFailedToLoad(uint64_t sender, dd::services::AdError error);
    void HandleRewardedAdOpening(uint64_t sender);
    void HandleRewardedAdFailedToShow(uint64_t sender, dd::services::AdError error);
    void HandleUserEarnedReward(uint64_t sender, dd::services::AdReward reward);
    void HandleRewardedAdClosed(uint64_t sender);
    void HandleOnBannerAdLoaded(uint64_t sender);
    void HandleOnBannerAdFailedToLoad(uint64_t sender, dd::services::AdError error);
    void HandleOnBannerAdOpened(uint64_t sender);
    void HandleOnBannerAdClosed(uint64_t sender);
    void HandleInitCompleteAction();

private:
    // Wraps a handler for the network's thread: posts it to the main-thread queue, where it runs
    // if this adapter still exists.
    template <class... A>
    auto Handover(void (AdController::*handler)(uint64_t, A...), uint64_t sender);
    void DeliverReward(bool rewarded, const char* errorText);
    bool IsCurrent(const char* format, uint64_t sender, uint64_t current) const;

    int RewardCheckCount = 0;
    uint64_t nextSerial_ = 0;
    uint64_t shownReward_ = 0;  // serial of the rewarded object shown last
    bool earnedSeen_ = false, closedSeen_ = false;
};
