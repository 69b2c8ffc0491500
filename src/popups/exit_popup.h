#pragma once
// The exit dialog on the back key (Escape on the desktop). Each back key toggles the dialog
// without an advertisement; yes leaves the game the way the platform does (the desktop saves
// what it holds, closes the window and ends with exit code 0), no closes it. Where the game
// cannot be left from inside (a browser page: App().CanQuit() is false) yes saves and shows the
// "Thanks for playing" card instead, whose PLAY AGAIN goes back to the game. A full-screen ad on
// screen keeps the back key for itself, and so does the card.
//
// Every scene carries one, in its overlay canvas; `instance` is the current scene's.
// The two advertisement variants are never opened by the back key; SetExitAdTexture and
// ExitAdClick serve them when something else opens one.
#include "platform/core/component.h"

namespace dd {
class RawImage;
}

class ExitPopUp : public dd::Component {
public:
    static inline dd::Ref<ExitPopUp> instance;

    dd::ObjectRef PopUp_Ad_Landscape;
    dd::ObjectRef PopUp_Ad_Portrait;
    dd::ObjectRef PopUp_NoAd;
    dd::ObjectRef ThanksCard;
    dd::Ref<dd::RawImage> ExitAdImg_L;
    dd::Ref<dd::RawImage> ExitAdImg_P;

    void YesClick();
    void NoClick();
    void PlayAgainClick();
    bool IsThanksCardUp() const;
    // With ads on, the exit advertisement picture goes on the landscape or portrait variant.
    void SetExitAdTexture();
    // Opens the exit advertisement's link, when it has one.
    void ExitAdClick();

    bool IsOpen() const { return isNativeExtiOpened; }

    void Awake() override;
    void Update() override;

private:
    void HideAll();

    bool isNativeExtiOpened = false;
};
