#pragma once
// The cross-promotion image: each time it is enabled it shows the next picture of another game
// (the position persists as "LastShownMGIndex", wrapping by the number of pictures) and grows in.
// With no pictures, no picture links or a missing picture, it hides itself. A tap opens that
// game's store link, when the link list reaches the position, and hides the image; the image
// takes no tap in its first 0.6 s on screen.
// Takes the MoreGames slot (ads/popup_slots.h) when created.
#include "platform/core/component.h"
#include "popups/promotion.h"

namespace dd {
class UIImage;
}

class OtherGameController : public dd::Component {
public:
    dd::Ref<dd::UIImage> OtherGameImage;
    int OtherGameIndex = 0;  // the position shown

    void Close();
    void MGBtnClick();

    void Awake() override;
    void OnEnable() override;

private:
    AdTapGuard tapGuard_;
};
