/*
 * Shows one network button at a time, rotating through the networks whose used key is still
 * "false". Every opening ends in GetBtnDisplay, which picks a button and stores the position after
 * it, so the next display carries on from there. That position and the four used keys are the
 * rotation's whole stored memory; BtnType is reread from it before use. Each click handler plays
 * the sound, hands its reward to the advertising manager and asks for the next button.
 */
#include "popups/social_btns_controller.h"

#include <array>
#include <string>

#include "ads/ad_manager.h"
#include "ads/popup_slots.h"
#include "flow/click_sound.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/widgets.h"

namespace {
constexpr const char* kSocialTypeKey = "ScocialBtnType";
// By network position: 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram.
constexpr std::array<const char*, 4> kNetworkUsedKeys = {"FacebookUsed", "YoutubeUsed",
                                                         "TwitterUsed", "InstagramUsed"};

// A key never written reads as "false"; any other stored value counts as used. The caller must
// keep the position within 0..3, as the array access is unchecked.
bool NetworkUnused(int position) {
    return dd::PlayerPrefs::GetString(kNetworkUsedKeys[size_t(position)], "false") == "false";
}
}  // namespace

void SocialBtnsController::Awake() {
    instance = this;
    dd::Ref<SocialBtnsController> self(this);
    SetPopUpSlot(
        AdPopUp::SocialBtns, self,
        [self] {
            if (self) self->Open();
        },
        [self] {
            if (self) self->Close();
        });
}

void SocialBtnsController::OnEnable() {
    Open();
}

void SocialBtnsController::Open() {
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);  // its OnEnable opens it, once: each display advances
        return;
    }
    auto write = [](dd::Ref<dd::Text>& text, int coins) {
        if (text) text->text = std::to_string(coins);
    };
    write(FBCoinsTxt, FBRewardCoins);
    write(YoutubeCoinsTxt, YoutubeRewardCoins);
    write(TwitterCoinsTxt, TwitterRewardCoins);
    write(InstagramCoinsTxt, InstagramRewardCoins);
    BtnType = dd::PlayerPrefs::GetInt(kSocialTypeKey, 0);
    hideAllBtns();
    GetBtnDisplay();
}

void SocialBtnsController::Close() {
    gameObject().SetActive(false);
}

dd::ObjectRef& SocialBtnsController::Btn(int position) {
    switch (position) {
        case 0:
            return FacebookBtn;
        case 1:
            return YoutubeBtn;
        case 2:
            return TwitterBtn;
        default:
            return InstagramBtn;
    }
}

void SocialBtnsController::hideAllBtns() {
    for (int i = 0; i < 4; ++i)
        if (dd::GameObject* b = Btn(i).get()) b->SetActive(false);
}

// Walks the stored position forward until it meets an unused network. With 1 stored, YouTube used
// and Twitter unused, the first pass stores 2, and the second shows Twitter and stores 3.
void SocialBtnsController::GetBtnDisplay() {
    // At most one pass per network and a first one to bring a stored position outside 0..3
    // back: a network left unused is always found within five passes.
    for (int pass = 0; pass < 6; ++pass) {
        hideAllBtns();
        IsFoundPossibility = false;
        bool anyUnused = false;
        for (int i = 0; i < 4; ++i) anyUnused = anyUnused || NetworkUnused(i);
        // With every network used there is nothing to show; leaving here keeps the buttons hidden
        // and the stored position as it is.
        if (!anyUnused) return;
        BtnType = dd::PlayerPrefs::GetInt(kSocialTypeKey, 0);
        if (BtnType >= 0 && BtnType <= 3 && NetworkUnused(BtnType)) {
            if (dd::GameObject* b = Btn(BtnType).get()) b->SetActive(true);
            IsFoundPossibility = true;
            dd::PlayerPrefs::SetInt(kSocialTypeKey, BtnType + 1);
            return;
        }
        if (BtnType < 0 || BtnType > 3)
            dd::log::Warn("SocialBtnsController: \"", kSocialTypeKey, "\" ", BtnType,
                          " is no network position; starting from the first");
        // A used network at 3 wraps to 0, and so does a position outside the range, negative ones
        // included.
        dd::PlayerPrefs::SetInt(kSocialTypeKey, BtnType < 0 || BtnType >= 3 ? 0 : BtnType + 1);
    }
}

// The stored position moved past Facebook when its button was shown, so this display looks from
// YouTube onward and comes back to Facebook only if no other network is unused. The other three
// handlers work alike.
void SocialBtnsController::FacebookBtnClick() {
    ClickSound();
    if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
    ClickSound();
    if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
    ClickSound();
    if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
    GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
    ClickSound();
    if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
    GetBtnDisplay();
}
