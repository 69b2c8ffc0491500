/*
 * Opens the web pages and pop-ups behind the link buttons and pays coins for following a network.
 * The network methods differ only in page, used key and reward and share FollowLink, which leaves
 * the payment to a routine on the manager.
 */
#include "ads/ad_manager.h"

#include "ads/add_coins.h"
#include "ads/popup_slots.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"
#include "platform/services/deployment.h"

namespace {
// Opens a network's page, marks the network used and credits its reward after a short wait, so
// the coins arrive when the player comes back from the page.
void FollowLink(AdManager& manager, const std::string& url, const char* usedKey, int reward) {
    dd::services::App().OpenUrl(url);
    dd::PlayerPrefs::SetString(usedKey, "true");
    // A reward of 0 or less still opens the page and marks the network used.
    if (reward >= 1)
        manager.StartRoutine(manager.AddCoinsWithDelay(2, reward, RewardDescType::Sharing));
}
}  // namespace

void AdManager::FacebookShare(int) {}

void AdManager::YoutubeSubscribe(int rewardCoins) {
    FollowLink(*this, dd::services::Deployment().youtubePage, "YoutubeUsed", rewardCoins);
}

void AdManager::TwitterFollow(int rewardCoins) {
    FollowLink(*this, dd::services::Deployment().twitterPage, "TwitterUsed", rewardCoins);
}

// This method, not FacebookShare, sets "FacebookUsed".
void AdManager::FBLike(int rewardCoins) {
    FollowLink(*this, dd::services::Deployment().facebookPage, "FacebookUsed", rewardCoins);
}

void AdManager::InstagramFollow(int rewardCoins) {
    FollowLink(*this, dd::services::Deployment().instagramPage, "InstagramUsed", rewardCoins);
}

// The arguments are taken by value, so the routine still has them after the wait, when its caller
// has long returned.
dd::Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    co_await dd::WaitForSeconds(waitTime);
    AddCoins(coins, TypeofDesc, RewardType::Coins);
}

// Opens the pop-up directly, without the level, network and "IsRated" checks of
// CheckAndDisplayRateNSharePopUp.
void AdManager::ShowRatePopUp() {
    OpenPopUp(AdPopUp::Rate);
}

void AdManager::ShowSharePopUp() {
    OpenPopUp(AdPopUp::Share);
}

void AdManager::ShowSocialBtns() {
    OpenPopUp(AdPopUp::SocialBtns);
}

void AdManager::HideSocialBtns() {
    ClosePopUp(AdPopUp::SocialBtns);
}

void AdManager::ShowMoreGames() {
    dd::services::App().OpenUrl(dd::services::Deployment().moreGamesPage);
}

void AdManager::PrivayPolicyClick() {
    dd::services::App().OpenUrl(dd::services::Deployment().privacyPolicy);
}
