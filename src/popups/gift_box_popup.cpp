/*
 * Offers one randomly drawn coin amount for a watched reward video. Awake fills the page's
 * advertising slot and hides it; a rewarded video closes it and hands the amount to
 * CoinsAddedPopUp. This page credits no coins itself.
 */
#include "popups/gift_box_popup.h"

#include <vector>

#include "ads/popup_slots.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "popups/coins_added_popup.h"
#include "popups/popup_common.h"

void GiftBoxPopUp::Awake() {
    instance = this;
    FillPopUpSlot(AdPopUp::GiftBox, *this);
    gameObject().SetActive(false);
}

bool GiftBoxPopUp::IsOpen() const {
    return gameObject().activeSelf();
}

void GiftBoxPopUp::Open() {
    dd::log::Info("------ GiftBox open");
    gameObject().SetActive(true);
    AnnounceRewardPopUp(*this, "GiftBoxPopUp", true);
    SlideIn(PopUp, {0, 0, 0}, {.y = 1000.0f});
    ScaleInButton(NoThanksBtn, 1.5f);
}

void GiftBoxPopUp::ContinueBtnClick() {
    if (!IsOpen()) return;
    RequestRewardVideo(*this, [this](bool rewarded) {
        // The player may have closed the page before the video's result arrives; then nothing is
        // drawn.
        if (!rewarded || !IsOpen()) return;
        dd::log::Info("------ GiftBox Watched video successfully");
        Close();
        const std::vector<int> amounts = Rewards().GiftBoxCoinsList;
        if (amounts.empty()) return;
        // Relies on Range leaving out its upper bound: with three amounts, pick has to be 0, 1 or
        // 2.
        const int pick = dd::Random::Range(0, int(amounts.size()));
        if (CoinsAddedPopUp::instance)
            CoinsAddedPopUp::instance->Open(amounts[size_t(pick)], RewardDescType::Gift);
    });
}

void GiftBoxPopUp::NoThanksBtnClick() {
    Close();
}

void GiftBoxPopUp::Close() {
    // A second call announces no second closing.
    if (!IsOpen()) return;
    gameObject().SetActive(false);
    AnnounceRewardPopUp(*this, "GiftBoxPopUp", false);
}
