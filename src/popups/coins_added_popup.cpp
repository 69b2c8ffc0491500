/*
 * Shows a coin reward and pays it out at most once per opening. Open stores the amount and clears
 * closing; both claim paths set closing before they credit, which shuts out a second claim until
 * the next Open.
 */
#include "popups/coins_added_popup.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"
#include "popups/popup_common.h"

void CoinsAddedPopUp::Awake() {
    // Set before the object hides itself, so the popup can be reached through it while inactive.
    instance = this;
    gameObject().SetActive(false);
}

bool CoinsAddedPopUp::IsOpen() const {
    return gameObject().activeSelf();
}

void CoinsAddedPopUp::Open(int Coins, RewardDescType rewardType) {
    gotCoins = Coins;
    closing = false;
    // A delayed Close left from an earlier video claim would otherwise shut the popup just opened.
    CancelInvoke(&CoinsAddedPopUp::Close);
    gameObject().SetActive(true);
    AnnounceRewardPopUp(*this, "CoinsAddedPopUp", true);
    if (Desc) {
        switch (rewardType) {
            case RewardDescType::WelcomeGift:
                // Leaves whatever text Desc already holds.
                break;
            case RewardDescType::WatchVideo:
                Desc->text = "Thank you for Watching!";
                break;
            case RewardDescType::Sharing:
                Desc->text = "Thank you for Sharing!";
                break;
            case RewardDescType::Rating:
                Desc->text = "Thank you for Rating!";
                break;
            case RewardDescType::Notification:
                Desc->text = "";
                break;
            case RewardDescType::Gift:
                Desc->text = "Claim your gift.";
                break;
            case RewardDescType::Other:
                Desc->text = "";
                break;
        }
    }
    if (RewardDesc) RewardDesc->text = std::to_string(Coins);
    SlideIn(PopUp, {0, -20, 0}, {.y = 1000.0f});
    GrowButton(Claim2XBtn, 0.4f);
    GrowButton(ClaimBtn, 2.5f);
}

void CoinsAddedPopUp::ClaimBtnClick() {
    if (closing || !IsOpen()) return;
    closing = true;
    CreditWithToast(Rewards().RewardToWatchAnotherVideo + gotCoins);
    Close();
}

void CoinsAddedPopUp::Claim2XBtnClick() {
    if (closing || !IsOpen()) return;
    RequestRewardVideo(*this, [this](bool rewarded) {
        // Checked again because a plain claim may have gone through since the video was requested.
        if (!rewarded || closing) return;
        closing = true;
        // Only the coins are doubled: with gotCoins 50 and a bonus of 10 this credits 110, the
        // plain claim 60.
        CreditWithToast(Rewards().RewardToWatchAnotherVideo + 2 * gotCoins);
        Invoke(&CoinsAddedPopUp::Close, 0.5f);
    });
}

void CoinsAddedPopUp::Close() {
    // Drops a pending delayed Close too; a call on a closed popup then returns without announcing
    // again.
    CancelInvoke(&CoinsAddedPopUp::Close);
    if (!IsOpen()) return;
    gameObject().SetActive(false);
    AnnounceRewardPopUp(*this, "CoinsAddedPopUp", false);
}
