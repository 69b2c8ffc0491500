/*
 * Shows one cross-promotion picture per enabling and turns a tap on it into a store visit.
 * OnEnable picks the position and arms the tap guard; MGBtnClick reads the links afresh and uses
 * the same position, so pictures and links are matched by index alone. The slot's opening callback
 * merely activates the object and leaves the rest to OnEnable.
 */
#include "popups/other_game_controller.h"

#include "ads/popup_slots.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"
#include "popups/popup_common.h"
#include "popups/promotion.h"

namespace {
constexpr const char* kLastShownKey = "LastShownMGIndex";
}

void OtherGameController::Awake() {
    dd::Ref<OtherGameController> self(this);
    SetPopUpSlot(
        AdPopUp::MoreGames, self,
        [self] {
            if (self) self->gameObject().SetActive(true);
        },
        [self] {
            if (self) self->Close();
        });
}

void OtherGameController::OnEnable() {
    const PromotionSettings promo = Promotion();
    int count = int(promo.MgImgList.size());
    dd::log::Info("OtherGameController: ", count, " pictures");
    if (!promo.MgImgLinkList.empty() && count > 0) {
        // The new position is stored before the picture is checked, so a missing picture hides the
        // image this once and the next enabling moves past it.
        OtherGameIndex = AdvanceStoredPosition(kLastShownKey, count);
        const auto& picture = promo.MgImgList[size_t(OtherGameIndex)];
        if (picture && OtherGameImage) {
            OtherGameImage->sprite = picture;
            transform().SetLocalScale({0, 0, 0});
            constexpr float kGrowDelay = 0.3f;
            dd::ScaleTo(gameObject(), glm::vec3(1),
                        {.time = 1, .delay = kGrowDelay, .ease = dd::EaseType::spring});
            // The guard starts when the growth does: 0.3 s of delay plus its own 0.6 s, so taps
            // count from 0.9 s after enabling.
            tapGuard_.Shown(kGrowDelay);
            return;
        }
    }
    gameObject().SetActive(false);
}

void OtherGameController::MGBtnClick() {
    if (!tapGuard_.TakesTap()) return;
    const std::vector<std::string> links = Promotion().MgLinkToList;
    // The link list may be shorter than the picture list; a tap on a picture without a link just
    // closes the image.
    bool reaches = OtherGameIndex >= 0 && size_t(OtherGameIndex) < links.size();
    dd::log::Info("MGBtnClick url=", reaches ? links[size_t(OtherGameIndex)] : "");
    if (reaches) dd::services::App().OpenUrl(links[size_t(OtherGameIndex)]);
    Close();
}

void OtherGameController::Close() {
    gameObject().SetActive(false);
}
