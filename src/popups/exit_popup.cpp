/*
 * Runs the exit dialog: the back key toggles it, the yes and no handlers end it, and a thanks card
 * replaces it where the app cannot quit. isNativeExtiOpened records whether the dialog is up; it
 * decides which way the key toggles and whether a closing is announced. The advertisement pictures
 * and link are served separately from the promotion settings.
 */
#include "popups/exit_popup.h"

#include "ads/ad_creative_screen.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/services/app.h"
#include "platform/ui/widgets.h"
#include "popups/popup_common.h"
#include "popups/promotion.h"

void ExitPopUp::Awake() {
    instance = this;
    HideAll();
}

void ExitPopUp::HideAll() {
    for (dd::ObjectRef* o : {&PopUp_Ad_Landscape, &PopUp_Ad_Portrait, &PopUp_NoAd, &ThanksCard})
        if (dd::GameObject* g = o->get()) g->SetActive(false);
}

bool ExitPopUp::IsThanksCardUp() const {
    dd::GameObject* card = ThanksCard.get();
    return card && card->activeSelf();
}

void ExitPopUp::Update() {
    // `instance` is the component that woke last, so if two exist for a while only that one
    // answers the key.
    if (instance.get() != this || !dd::Input::GetBackKeyDown()) return;
    // This must come before HideAll, which would take the thanks card down without announcing its
    // closing.
    if (AdCreativeScreen::OwnsBackKey() || IsThanksCardUp()) return;
    HideAll();
    if (isNativeExtiOpened) {
        isNativeExtiOpened = false;
        AnnouncePopUp("ExitPopUp", false);
        return;
    }
    if (dd::GameObject* dialog = PopUp_NoAd.get()) {
        dialog->transform().SetLocalPosition({0, 0, 0});
        dialog->SetActive(true);
    }
    isNativeExtiOpened = true;
    AnnouncePopUp("ExitPopUp", true);
}

void ExitPopUp::NoClick() {
    HideAll();
    // YesClick also comes through here, so the closing is announced only if the dialog was really
    // up.
    if (isNativeExtiOpened) AnnouncePopUp("ExitPopUp", false);
    isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() {
    if (!dd::services::App().CanQuit()) {
        // Nothing to quit to: save as a quit would, then say goodbye with a way back.
        dd::log::Info("ExitPopUp: the game cannot quit here; saving and saying goodbye");
        // The dialog goes first: HideAll inside NoClick also hides the thanks card, so calling it
        // later would undo the card's showing.
        NoClick();
        gameObject().engine().BroadcastApplicationQuit();
        if (dd::GameObject* card = ThanksCard.get()) {
            card->SetActive(true);
            AnnouncePopUp("ThanksForPlaying", true);
        }
        return;
    }
    dd::log::Info("ExitPopUp: leaving the game");
    dd::services::App().Quit();
    // The run ends after this frame whatever the platform's quit does; the quit broadcast
    // follows (the coins are stored already).
    gameObject().engine().RequestQuit();
}

void ExitPopUp::PlayAgainClick() {
    if (!IsThanksCardUp()) return;
    ThanksCard->SetActive(false);
    AnnouncePopUp("ThanksForPlaying", false);
}

void ExitPopUp::SetExitAdTexture() {
    const PromotionSettings promo = Promotion();
    // With ads off (or no settings) neither variant shows a picture, not even one put there before.
    for (dd::Ref<dd::RawImage>* slot : {&ExitAdImg_L, &ExitAdImg_P}) {
        if (!*slot) continue;
        // The comparison picks the slot that matches the orientation. With b_IslandScape true,
        // ExitAdImg_L gives true == true and ExitAdImg_P gives false == true, so only the
        // landscape picture shows; with it false the two results swap.
        const bool shown = promo.IsAdsOn == 1 && (slot == &ExitAdImg_L) == promo.b_IslandScape;
        (*slot)->texture = shown ? promo.ExitAdTexture : nullptr;
        (*slot)->gameObject().SetActive(shown && promo.ExitAdTexture);
    }
}

void ExitPopUp::ExitAdClick() {
    const std::string link = Promotion().ExitAdLinkTo;
    if (link.empty()) return;
    dd::log::Info("ExitadLink=", link);
    dd::services::App().OpenUrl(link);
}
