#pragma once
// The rate pop-up and the menu's rate button.
//
// RatePage: a row of five stars. Four or five stars offer the store's rating page, one to three a
// thank-you; either answer stores "IsRated" "true" (the advertising rules and the rate button stop
// offering it) and raises RateSuccessCallBack. The page hides itself and takes the Rate slot of
// ads/popup_slots.h when created, so the advertising rules can open it after a level.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace dd {
class Text;
}

class RatePage : public dd::Component {
public:
    static inline dd::Ref<RatePage> instance;  // the latest page created
    // Raised after the player rated or thanked, before the page closes.
    static inline dd::Event<> RateSuccessCallBack;

    dd::ObjectRef PopUp;                   // the panel that slides in
    std::vector<dd::ObjectRef> FillStars;  // filled stars, in star order
    dd::ObjectRef RateBtn;                 // offered for 4 or 5 stars
    dd::ObjectRef ThankYouBtn;             // offered for 1 to 3 stars
    dd::Ref<dd::Text> Desc;                // the question; its text comes with the scene

    // Shows the page with no star filled and neither answer offered; the panel springs in from
    // 1000 units above its rest.
    void Open();
    void Close();
    // Fills the first `StarCount` stars and offers the matching answer.
    void StarClick(int StarCount);
    // "IsRated" "true", opens "market://details?id=<package id>", raises the event, closes.
    void RateClick();
    // "IsRated" "true", raises the event, closes; opens nothing.
    void ThankYouClick();

    void Awake() override;

private:
    void Rated();
};

// On the rate button: greyed out and not interactable once the game is rated (also when that
// happens while the button is showing); otherwise a press opens the rate pop-up.
class RateBtnHandler : public dd::Component {
public:
    void RateClicked();      // the advertising manager's ShowRatePopUp
    void SuccessCallBack();  // the game was just rated: grey out

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SetInteractable(bool on);
};

// True once the player rated or thanked ("IsRated" reads "true").
bool IsRated();
