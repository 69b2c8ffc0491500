/*
 * Shows a gift page that pays its coins once and announces its opening and closing. Awake hides
 * the page, Open shows it, and a claim stores the coins together with the claimed key and then
 * closes it. Open does not consult IsOffered, so callers have to ask it first.
 */
#include "popups/welcome_gift_page.h"

#include "ads/add_coins.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/widgets.h"
#include "popups/popup_common.h"

namespace {
constexpr const char* kClaimedKey = "WelcomeGiftClaimed";
}

void WelcomeGiftPage::Awake() {
    instance = this;
    gameObject().SetActive(false);
}

bool WelcomeGiftPage::IsOpen() const {
    return gameObject().activeSelf();
}

bool WelcomeGiftPage::IsOffered() {
    return dd::PlayerPrefs::GetInt(kClaimedKey, 0) == 0;
}

void WelcomeGiftPage::Open() {
    dd::log::Info("----------- welcomegift open");
    gameObject().SetActive(true);
    AnnounceRewardPopUp(*this, "WelcomeGiftPage", true);
    SlideIn(PopUp, {0, 0, 0}, {.y = 1000.0f});
}

void WelcomeGiftPage::claimBtnClick() {
    dd::Button* button = ClaimBtn ? ClaimBtn->GetComponent<dd::Button>() : nullptr;
    // A closed page or a button already used ignores the press. Without a Button component,
    // closing the page is what stops a second claim.
    if (!IsOpen() || (button && !button->interactable)) return;
    if (button) button->interactable = false;  // it stays so: the gift is given once
    // The claim is stored with its coins: a kill between the two loses neither.
    AddCoins(Rewards().WelcomeGiftReward, RewardDescType::WelcomeGift, RewardType::WelcomeGift,
             dd::PrefBatch().SetInt(kClaimedKey, 1));
    Close();
}

void WelcomeGiftPage::Close() {
    if (!IsOpen()) return;
    gameObject().SetActive(false);
    AnnounceRewardPopUp(*this, "WelcomeGiftPage", false);
}
