/*
 * Pays coins for the hours away. Open turns the hours into an amount, shows it and renews the
 * stored date; the claims and Close then go through the shared reward helpers, with `closing` and
 * offlineEarningcount as the state between them.
 */
#include "popups/offline_earnings_page.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "popups/date_controller.h"
#include "popups/popup_common.h"

void OfflineEarningsPage::Awake() {
    Instance = this;
    gameObject().SetActive(false);
}

bool OfflineEarningsPage::IsOpen() const {
    return gameObject().activeSelf();
}

void OfflineEarningsPage::Open(double Hours) {
    dd::log::Info("Hours=", Hours);
    gameObject().SetActive(true);
    AnnounceRewardPopUp(*this, "OfflineEarningsPage", true);
    closing = false;
    CancelInvoke(
        &OfflineEarningsPage::Close);  // a reopening outlives the last claim's delayed close
    if (CoinsBlastEffect) CoinsBlastEffect->SetActive(false);
    const int perHour = Rewards().OfflineBonus_Hour;
    // Whole hours only, at most five of them.
    offlineEarningcount = perHour * int(Hours);
    // At 20 coins an hour, 3.9 hours count as 3 and give 60; 9.2 hours count as 9 and give 180,
    // which is cut to 100.
    if (offlineEarningcount > 5 * perHour) offlineEarningcount = 5 * perHour;
    if (CoinsTxt) CoinsTxt->text = std::to_string(offlineEarningcount);
    SlideIn(PopUp, {0, 0, 0}, {.x = -1000.0f});
    ScaleInButton(ClaimDouble, 0.4f);
    ScaleInButton(Claim, 0.6f);
    // Renewed on opening, so the same hours are not offered again if the page goes unclaimed.
    if (DateController::Instance) DateController::Instance->SetOfflineEarningLastTime();
}

void OfflineEarningsPage::ClaimBtnClick() {
    ClaimTimedReward(*this, closing, CoinsBlastEffect, offlineEarningcount);
}

void OfflineEarningsPage::Claim_DoubleClick() {
    ClaimTimedRewardDoubled(*this, closing, offlineEarningcount);
}

void OfflineEarningsPage::Close() {
    CloseRewardPage(*this, "OfflineEarningsPage");
}
