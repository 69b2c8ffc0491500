#pragma once
// The advertising manager as the game sees it: the hooks gameplay calls at its pages and moments,
// the reward-video request and the toast line.
//
// This is the seam the placement rules fill in. For now every operation only logs a line (a
// reward-video request is dropped: its callback is never called), and nothing registers
// `instance`, so the game's calls, all guarded by `if (AdManager::instance)`, are skipped. The
// operations are virtual so tests can stand in for the advertising layer.
//
// In every call from gameplay the level-number argument is 1 and the score argument 0.
#include <string>

#include "ads/ad_types.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

class AdManager : public dd::Component {
public:
    // The one live manager, registered by the advertising layer when it is created; empty until
    // then, and empty again once that manager is destroyed.
    static inline dd::Ref<AdManager> instance;

    // The player arrived on `page`.
    virtual void RunActions(PageType page, int level, int score);
    // The player did `action`, or the game reached that moment.
    virtual void RunActions(Actiontype action, int level, int score);
    // Shows a reward video. `callback` is called once, on the main thread, with true when the
    // video was watched to the reward, false otherwise; a newer request replaces a pending one.
    virtual void ShowRewardVideoWithCallback(RewardVideoCallback callback);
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
};
