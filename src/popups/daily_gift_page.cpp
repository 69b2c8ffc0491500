/*
 * Shows the daily coin gift and passes its claims to the shared reward helpers. Open settles the
 * amount, resets the claim state and renews the stored date; the claim handlers then pass on
 * `closing` and that amount. Awake hides the page but leaves Instance set, which is how
 * MenuRewards reaches it.
 */
#include "popups/daily_gift_page.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"
#include "popups/date_controller.h"
#include "popups/popup_common.h"

void DailyGiftPage::Awake() {
    Instance = this;
    gameObject().SetActive(false);
}

bool DailyGiftPage::IsOpen() const {
    return gameObject().activeSelf();
}

void DailyGiftPage::Open() {
    gameObject().SetActive(true);
    AnnounceRewardPopUp(*this, "DailyGiftPage", true);
    closing = false;
    CancelInvoke(&DailyGiftPage::Close);  // a reopening outlives the last claim's delayed close
    if (CoinEffect) CoinEffect->SetActive(false);
    SlideIn(PopUp, {0, 0, 0}, {.x = -1000.0f});
    // Read once per opening, so the text shown and either claim use the same amount.
    CoinsCount = Rewards().DailyBonus;
    if (RewardValueTxt) RewardValueTxt->text = std::to_string(CoinsCount);
    ScaleInButton(ClaimDouble, 0.6f);
    ScaleInButton(Claim, 0.8f);
    if (CloseBtn)
        dd::ScaleFrom(*CloseBtn, {.x = 0.0f, .y = 0.0f},
                      {.time = 0.5f, .delay = 2.5f, .ease = dd::EaseType::spring});
    // Renewed on opening, not on claiming: a page left unclaimed still uses up this gift.
    if (DateController::Instance) DateController::Instance->SetDailyGiftLastTime();
}

void DailyGiftPage::ClaimBtnClick() {
    ClaimTimedReward(*this, closing, CoinEffect, CoinsCount);
}

void DailyGiftPage::ClaimVideoBtnClick() {
    ClaimTimedRewardDoubled(*this, closing, CoinsCount);
}

void DailyGiftPage::Close() {
    CloseRewardPage(*this, "DailyGiftPage");
}
