#pragma once
// The advertising manager: where the game says what is happening (a page opened, the player did
// something) and the advertising layer decides what follows - an interstitial requested or shown
// (paced by AdDelay), the banner shown or hidden, a level-based pop-up opened (rate, share, gift
// box, watch-to-unlock) or the menu ad. It keeps the rotation positions that pick the network
// code of the settings for the next interstitial, rewarded video and banner, and drives the
// adapter (AdController). It is also the reward-video broker, and it runs the launch: the loading
// screen and the menu load (ad_manager_launch.cpp).
//
// One manager lives on a persistent object of the launch scene and registers `instance` when
// created. Everything runs on the main thread. The operations gameplay calls are virtual, so tests
// can stand in for the whole advertising layer.
//
// The calls of a level pass its number as the player sees it (1-based), the others 1; the score
// argument is always 0. After a level at most one pop-up opens: a reward pop-up (gift box,
// watch-to-unlock) first; a rate pop-up due meanwhile waits for the next completed level that opens
// none, and a share pop-up due meanwhile is skipped.
//
// Files: ad_manager.cpp (rules and broker), ad_manager_launch.cpp (launch and loading screen);
// the link buttons of the pop-ups go in a file of their own.
#include <string>

#include "ads/ad_configs.h"
#include "ads/ad_types.h"
#include "ads/reward_amounts.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"

namespace dd {
class Text;
class UIImage;
}  // namespace dd

class AdManager : public dd::Component {
public:
    enum class GameCategory {
        Driving = 0,
        Simulation = 1,
        Action = 2,
        Racing = 3,
        Casual = 4,
        Tapping = 5,
        Match3 = 6,
        Other = 7
    };

    static constexpr const char* kRewardNotAvailable = "Reward Ad not available at this time";

    // The one live manager; empty until it is created, and again once it is destroyed.
    static inline dd::Ref<AdManager> instance;
    // Set by the command line's --log: the log stays on whatever IsDebugOn says.
    static inline bool forceLogOn = false;

    // ---- scene settings ----
    GameCategory Game_Category = GameCategory::Casual;
    bool b_IslandScape = false;
    float menuAdDelay = 1;
    int WelcomeGiftReward = RewardAmounts{}.WelcomeGiftReward;
    int RewardToWatchAnotherVideo = RewardAmounts{}.RewardToWatchAnotherVideo;
    int OfflineBonus_Hour = RewardAmounts{}.OfflineBonus_Hour;
    int DailyBonus = RewardAmounts{}.DailyBonus;
    // The settings file, relative to content/settings or absolute.
    std::string configsFile = "ad_configs.json";
    Ad_Configs M_Ad_Configs;
    bool MenuAdTexture = false;  // the menu ad image is present
    bool ExitAdTexture = false;
    // The launch (ad_manager_launch.cpp).
    dd::ObjectRef Loading;
    dd::ObjectRef Upgrades_N_Camera;
    dd::Ref<dd::Text> LoadingTxt;
    dd::Ref<dd::UIImage> LoadingBar;
    // Shown on the loading screen when the menu scene does not load: one line and a retry button.
    dd::ObjectRef LoadingError;
    dd::Ref<dd::Text> LoadingErrorTxt;

    // ---- state ----
    bool IsMenuAdShown = false;
    bool IsForceHideBannerAd = false;
    bool IsMenuLoaded = false;
    dd::RoutineId OpenMenuRoutine;
    float DummyLoadingvalue = 0;
    float DummyLoadingPercentage = 0;
    float FinalLoadingPercentage = 0;
    bool IsLaunchAdChecked = false;
    bool RatePopUpWaiting = false;  // a rate pop-up fell due with a reward pop-up; for this run
    RewardVideoCallback RewardSuccessEvent;

    // The reward amounts of the scene settings above and the record's gift-box list.
    RewardAmounts Rewards() const {
        return {WelcomeGiftReward, RewardToWatchAnotherVideo, OfflineBonus_Hour, DailyBonus,
                M_Ad_Configs.GiftBoxCoinsList};
    }

    // ---- the calls gameplay makes ----
    // The player arrived on `page`.
    virtual void RunActions(PageType CurrentPage, int LvlNo, int score);
    // The player did `action`, or the game reached that moment.
    virtual void RunActions(Actiontype CurrentAction, int LvlNo, int score);
    // Shows a reward video. `callback` is called at most once, on the main thread, with true when
    // the video was watched to the reward and closed; a video closed early calls nothing, and a
    // newer request replaces a pending callback without calling it.
    virtual void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    // Shows one line of text briefly over the game.
    virtual void ShowToast(std::string msg);

    // ---- links and retention pop-ups (ad_manager_links.cpp) ----
    // Each network operation opens that network's page (deployment settings), stores "true" under
    // its used key ("FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed") and, for a
    // reward of 1 or more, credits it 2 s later through AddCoins (Sharing, Coins).
    void FacebookShare(int rewardCoins);  // takes no action
    void YoutubeSubscribe(int rewardCoins);
    void TwitterFollow(int rewardCoins);
    void FBLike(int rewardCoins);
    void InstagramFollow(int rewardCoins);
    // Waits `waitTime` seconds of game time, then hands (coins, TypeofDesc, Coins) to AddCoins.
    // Start it with StartRoutine; it dies with the manager.
    dd::Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
    // Open the pop-up of that slot (ads/popup_slots.h) when the scene has one.
    void ShowRatePopUp();
    void ShowSharePopUp();
    void ShowSocialBtns();
    void HideSocialBtns();
    // Open the developer's store page and the privacy policy.
    void ShowMoreGames();
    void PrivayPolicyClick();

    // ---- the rules ----
    void ShowAd();
    void RequestAd();
    void RequestRewardVideo();
    void Request_Banner_Ad();
    void CheckNShowBannerAd();
    void hideBannerAd();
    bool CheckAndDisplayRateNSharePopUp(int LvlNo);
    // Each returns whether it opened a pop-up.
    bool CheckAndDisplayLCpopUp(int LvlNo);
    bool CheckAndDisplayLFpopUp(int LvlNo);
    // Delivers the outcome of a shown video to the pending callback (cleared before it runs).
    void VideoWatchedSuccessfully(bool isRewarded);
    // Outside on-demand mode a failed rewarded cycle is tried again: by a show that finds nothing
    // loaded, and by a page change once the retry delay has passed. The delay starts at
    // kFirstRewardRetry seconds and doubles after each cycle that ends without a video, up to
    // kLastRewardRetry; a loaded video resets it. Unscaled time: a paused game still retries.
    static constexpr float kFirstRewardRetry = 4, kLastRewardRetry = 60;
    void PageChanged();          // a page opened; RunActions(PageType) calls it too
    void RewardedCycleFailed();  // the adapter: a rewarded cycle ended without a video
    void RewardedLoaded();       // the adapter: a rewarded video loaded
    float RewardRetryDelay() const { return rewardRetryDelay_; }
    bool HasPendingReward() const { return bool(RewardSuccessEvent); }
    bool isWifi_OR_Data_Availble() const;
    void InitValues();
    void SetDefaultValues();
    void SetInitialAdIndex();
    void setNextInterstitialAdIndex();
    void setNextVideoAdIndex();
    void SetBannerAdIndex();
    int SessionCountAtStart() const { return SessionCount; }

    // ---- the launch ----
    void LoadFirstScene();
    dd::Routine OpenMenuScene(float waitTime, bool IsFromXml);
    dd::Routine LoadScene();
    void CallForLaunchAd();
    // The retry button of a failed menu load: loads it again from the start.
    void RetryMenuLoad();
    bool MenuLoadFailed() const { return menuLoadFailed_; }
    void OnSceneLoaded(dd::Scene scene);
    void EnableParticlesCamera() {}
    void DisableParticlesCamera() {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int PageNavigateCount = 0;
    int SessionCount = 0;
    int AdIndexAtRAdsList = 0;
    int AdIndexAtVideoRAdsList = 0;
    int AdIndexAtBannerAdsList = 0;
    bool IsShowBannerAd = false;
    bool RequestRwdFirstTime = false;
    float rewardRetryDelay_ = kFirstRewardRetry;
    double rewardRetryAt_ = 0;  // unscaled time from which a page change may retry
    int sceneLoadedToken_ = 0;
    bool menuLoadFailed_ = false;
    void ShowLoadingText(float progress);
    void ShowMenuLoadError(const std::string& scene, const std::string& reason);
};

const char* PageTypeName(PageType page);
const char* ActiontypeName(Actiontype action);
