/*
 * Runs the rating pop-up and keeps the menu's rate button in step with it. The star count decides
 * which answer is offered, and either answer stores the flag, raises RateSuccessCallBack and
 * closes the page, in that order. RateBtnHandler listens to that event while enabled and checks
 * the stored flag in Start, which covers a rating given earlier.
 */
#include "popups/rate_page.h"

#include "ads/ad_manager.h"
#include "ads/popup_slots.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"
#include "platform/tween/tween.h"
#include "platform/ui/widgets.h"
#include "popups/popup_common.h"

namespace {
constexpr const char* kIsRatedKey = "IsRated";

void ShowRef(const dd::ObjectRef& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

bool IsRated() {
    // The flag is stored as text, and a missing key reads as "false"; nothing but the exact text
    // "true" counts as rated.
    return dd::PlayerPrefs::GetString(kIsRatedKey, "false") == "true";
}

void RatePage::Awake() {
    instance = this;
    dd::Ref<RatePage> self(this);
    SetPopUpSlot(
        AdPopUp::Rate, self,
        [self] {
            if (self) self->Open();
        },
        [self] {
            if (self) self->Close();
        });
    gameObject().SetActive(false);
}

void RatePage::Open() {
    // Opening an open page resets the stars and slides the panel in again, but is not reported a
    // second time.
    bool wasOpen = gameObject().activeSelf();
    gameObject().SetActive(true);
    for (const dd::ObjectRef& star : FillStars) ShowRef(star, false);
    ShowRef(RateBtn, false);
    ShowRef(ThankYouBtn, false);
    if (dd::GameObject* panel = PopUp.get()) {
        panel->transform().SetLocalPosition({0, 0, 0});
        dd::MoveFrom(*panel, {.y = 1000},
                     {.time = 0.4f, .ease = dd::EaseType::spring, .space = dd::Space::Self});
    }
    if (!wasOpen) AnnouncePopUp("RatePage", true);
}

void RatePage::Close() {
    if (!gameObject().activeSelf()) return;
    gameObject().SetActive(false);
    AnnouncePopUp("RatePage", false);
}

void RatePage::StarClick(int StarCount) {
    // Both answers are hidden first, so changing from five stars to two swaps the rate button for
    // the thank-you.
    ShowRef(RateBtn, false);
    ShowRef(ThankYouBtn, false);
    // A StarCount of 3 fills positions 0 to 2 and offers the thank-you; 4 fills 0 to 3 and offers
    // the store.
    for (size_t i = 0; i < FillStars.size(); ++i) ShowRef(FillStars[i], int(i) < StarCount);
    ShowRef(StarCount >= 4 ? RateBtn : ThankYouBtn, true);
}

void RatePage::Rated() {
    dd::PlayerPrefs::SetString(kIsRatedKey, "true");
}

void RatePage::RateClick() {
    // The flag is set before the store opens, so the game counts as rated whatever the player does
    // there.
    Rated();
    dd::services::App().OpenUrl("market://details?id=" + dd::services::App().PackageId());
    RateSuccessCallBack.Invoke();
    Close();
}

void RatePage::ThankYouClick() {
    Rated();
    RateSuccessCallBack.Invoke();
    Close();
}

void RateBtnHandler::OnEnable() {
    // The event is static and outlives the buttons of a scene, so the listener added here has to
    // be removed in OnDisable.
    RatePage::RateSuccessCallBack.Add(this, &RateBtnHandler::SuccessCallBack);
}

void RateBtnHandler::OnDisable() {
    RatePage::RateSuccessCallBack.Remove(this, &RateBtnHandler::SuccessCallBack);
}

void RateBtnHandler::Start() {
    if (IsRated()) {
        // Returning here also leaves the press listener unattached.
        SetInteractable(false);
        return;
    }
    SetInteractable(true);
    if (auto* button = GetComponent<dd::Button>()) {
        dd::Ref<RateBtnHandler> self(this);
        button->onClick.AddListener([self] {
            if (self) self->RateClicked();
        });
    }
}

void RateBtnHandler::RateClicked() {
    // Without the advertising manager (a run started in the menu) the page opens all the same.
    if (AdManager::instance)
        AdManager::instance->ShowRatePopUp();
    else
        OpenPopUp(AdPopUp::Rate);
}

void RateBtnHandler::SuccessCallBack() {
    dd::log::Info("RateBtnHandler: rated, the rate button is off");
    SetInteractable(false);
}

void RateBtnHandler::SetInteractable(bool on) {
    auto* button = GetComponent<dd::Button>();
    if (!button) return;
    // The fade overwrites alpha on every image and text found: enabling sets it to 1, whatever the
    // scene gave them.
    button->interactable = on;
    // A button that cannot be pressed looks it: the whole button fades to grey.
    for (auto* image : gameObject().GetComponentsInChildren<dd::UIImage>(true))
        image->color.a = on ? 1.0f : 0.35f;
    for (auto* text : gameObject().GetComponentsInChildren<dd::Text>(true))
        text->color.a = on ? 1.0f : 0.35f;
}
