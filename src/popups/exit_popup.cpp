/*
 * Toggles the exit dialog on the back key and carries out the player's answer.
 * `isNativeExtiOpened` is the record of whether it is open, shared by the key handler, NoClick and
 * IsOpen, and each change of it goes with an announcement. The advertisement handlers work apart
 * from that state, from the promotion settings alone.
 */
#include "popups/exit_popup.h"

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
    for (dd::ObjectRef* o : {&PopUp_Ad_Landscape, &PopUp_Ad_Portrait, &PopUp_NoAd})
        if (dd::GameObject* g = o->get()) g->SetActive(false);
}

void ExitPopUp::Update() {
    // Only the current instance reacts; with two alive, a single key press would be handled twice.
    if (instance.get() != this || !dd::Input::GetBackKeyDown()) return;
    // Runs on both paths: it closes the dialog, or clears an advertisement variant away before the
    // dialog opens.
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
    // The closing is announced only if the dialog was open, so the flag must be tested before it
    // is cleared.
    if (isNativeExtiOpened) AnnouncePopUp("ExitPopUp", false);
    isNativeExtiOpened = false;
}

void ExitPopUp::YesClick() {
    dd::log::Info("ExitPopUp: leaving the game");
    dd::services::App().Quit();
    // The run ends after this frame whatever the platform's quit does; the quit broadcast that
    // follows saves the balance.
    gameObject().engine().RequestQuit();
}

void ExitPopUp::SetExitAdTexture() {
    const PromotionSettings& promo = Promotion();
    if (promo.IsAdsOn != 1) return;
    // A reference to the chosen slot, so the one assignment below serves both orientations; an
    // unset slot is skipped.
    dd::Ref<dd::RawImage>& slot = promo.b_IslandScape ? ExitAdImg_L : ExitAdImg_P;
    if (slot) slot->texture = promo.ExitAdTexture;
}

void ExitPopUp::ExitAdClick() {
    const std::string& link = Promotion().ExitAdLinkTo;
    if (link.empty()) return;
    dd::log::Info("ExitadLink=", link);
    dd::services::App().OpenUrl(link);
}
