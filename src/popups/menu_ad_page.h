#pragma once
// The menu advertisement: a picture of another game over the menu, shown `menuAdDelay` seconds
// after the advertising rules open it (at most once a run). It fades in; its close button grows in
// 2.5 s later. A tap on the picture follows the menu ad link. Closing it runs the menu page's
// advertising rules again.
//
// It never opens over a reward pop-up (popups/popup_state.h): then the open is dropped, and the
// rules do not offer it again in that run. The picture takes no tap in its first 0.6 s on screen.
// Hides itself when created and takes the MenuAd slot (ads/popup_slots.h) only when its picture
// loaded: without one the rules never offer it.
#include "platform/core/component.h"
#include "popups/promotion.h"

namespace dd {
class RawImage;
}

class MenuAdPage : public dd::Component {
public:
    static inline dd::Ref<MenuAdPage> instance;

    dd::Ref<dd::RawImage> MenuAdImg;  // gets the menu ad picture (popups/promotion.h) when shown
    dd::ObjectRef CloseBtn;

    // Shows the page after the delay.
    void Open();
    void showMenuAd();
    // Hides the page and runs the advertising rules for the menu page.
    void Close();
    // Follows the menu ad link and closes.
    void MenuAdClick();
    void SetMenuAdTexture() {}  // takes no action: showMenuAd puts the shipped picture on MenuAdImg

    void Awake() override;

private:
    AdTapGuard tapGuard_;
};
