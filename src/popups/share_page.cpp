/*
 * Runs the share pop-up: the Share slot or a bound button opens it, ShareClick records the press,
 * starts the share and closes it. Open and Close look at the object's active state, so repeated
 * calls do not repeat the report lines.
 */
#include "popups/share_page.h"

#include "ads/ad_manager.h"
#include "ads/popup_slots.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"
#include "platform/tween/tween.h"
#include "popups/popup_common.h"

void SharePage::Awake() {
    instance = this;
    dd::Ref<SharePage> self(this);
    SetPopUpSlot(
        AdPopUp::Share, self,
        [self] {
            if (self) self->Open();
        },
        [self] {
            if (self) self->Close();
        });
    // The page hides itself only after its slot is filled, so the slot can bring it back.
    gameObject().SetActive(false);
}

void SharePage::Open() {
    // Opening an open page replays the slide but is not announced again.
    bool wasOpen = gameObject().activeSelf();
    gameObject().SetActive(true);
    if (dd::GameObject* panel = PopUp.get()) {
        panel->transform().SetLocalPosition({0, 0, 0});
        dd::MoveFrom(*panel, {.y = 1000},
                     {.time = 0.4f, .ease = dd::EaseType::spring, .space = dd::Space::Self});
    }
    if (dd::GameObject* close = CloseBtn.get()) {
        close->transform().SetLocalScale({1, 1, 1});  // a reopening mid-growth ends at full size
        // The close button waits 2.5 s and grows for 0.5 s, reaching full size 3 s after opening.
        dd::ScaleFrom(*close, {.x = 0, .y = 0},
                      {.time = 0.5f, .delay = 2.5f, .ease = dd::EaseType::spring});
    }
    if (!wasOpen) AnnouncePopUp("SharePage", true);
}

void SharePage::Close() {
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    AnnouncePopUp("SharePage", false);
}

void SharePage::ShareClick() {
    // Stored on the press and before the share starts; no result is read, so it records the
    // attempt, not a finished share.
    dd::PlayerPrefs::SetString("IsFBShared", "true");
    dd::services::App().Share(dd::services::App().DisplayName() +
                              ": carve the sand, drop the balls");
    if (AdManager::instance) AdManager::instance->FacebookShare(0);
    Close();
}
