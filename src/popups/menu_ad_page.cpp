/*
 * Shows an advertisement picture over the menu after a delay and hands the menu back to the
 * advertising rules when it goes. Awake registers Open and Close with the slot, Open only
 * schedules showMenuAd, and showMenuAd does the checks and the fade. Close both dismisses a
 * visible page and cancels a pending one.
 */
#include "popups/menu_ad_page.h"

#include "ads/ad_manager.h"
#include "ads/popup_slots.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/app.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"
#include "popups/popup_common.h"
#include "popups/popup_state.h"
#include "popups/promotion.h"

void MenuAdPage::Awake() {
    instance = this;
    gameObject().SetActive(false);
    if (!Promotion().MenuAdTexture) {
        dd::log::Info("MenuAdPage: no menu ad picture; the menu ad is not offered");
        return;
    }
    // The slot's callbacks hold a Ref and test it, so a call made after this page is gone does
    // nothing.
    dd::Ref<MenuAdPage> self(this);
    SetPopUpSlot(
        AdPopUp::MenuAd, self,
        [self] {
            if (self) self->Open();
        },
        [self] {
            if (self) self->Close();
        });
}

void MenuAdPage::Open() {
    Invoke(&MenuAdPage::showMenuAd, Promotion().menuAdDelay);
}

void MenuAdPage::showMenuAd() {
    // Checked here and not in Open, because a reward pop-up can open during the delay.
    if (IsAnyRewardPopUpOpen()) {
        dd::log::Info("MenuAdPage: a reward pop-up is open; the menu ad is not shown");
        // The rules hid the banner for the ad: let them put it back.
        if (AdManager::instance) AdManager::instance->RunActions(PageType::Menu, 1, 0);
        return;
    }
    if (gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    tapGuard_.Shown();
    if (dd::RawImage* img = MenuAdImg.get()) {
        if (auto picture = Promotion().MenuAdTexture) img->texture = picture;
        img->color.a = 0;
        dd::Ref<dd::RawImage> ref(img);
        dd::ValueTo(*this, 0, 1,
                    [ref](float a) {
                        if (ref) ref->color.a = a;
                    },
                    {.time = 1, .ignoreTimeScale = true});
    }
    if (dd::GameObject* close = CloseBtn.get()) {
        // Full size is set before the grow-in, so a showing cut short in mid-growth leaves no
        // reduced scale behind for the next one.
        close->transform().SetLocalScale({1, 1, 1});
        dd::ScaleFrom(*close, {.x = 0, .y = 0},
                      {.time = 0.4f, .delay = 2.5f, .ease = dd::EaseType::spring});
    }
    AnnouncePopUp("MenuAdPage", true);
}

void MenuAdPage::Close() {
    CancelInvoke(&MenuAdPage::showMenuAd);
    // Read before hiding: Close can also arrive during the delay, when no opening was announced
    // and so no closing may be.
    bool wasOpen = gameObject().activeSelf();
    gameObject().SetActive(false);
    if (wasOpen) AnnouncePopUp("MenuAdPage", false);
    if (AdManager::instance) AdManager::instance->RunActions(PageType::Menu, 1, 0);
}

void MenuAdPage::MenuAdClick() {
    if (!tapGuard_.TakesTap()) return;
    const std::string link = Promotion().MenuAdLinkTo;
    dd::log::Info("MenuAdLink=", link);
    if (!link.empty()) dd::services::App().OpenUrl(link);
    Close();
}
