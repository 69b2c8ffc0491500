#pragma once
// The daily gift: DailyBonus coins (the advertising manager's), claimed plainly or doubled by a
// watched reward video. Every opening renews "DailyGiftLastTime". A claim shows the coin effect,
// credits RewardToWatchAnotherVideo + the amount with a toast and closes the page 1.5 s later; the
// claim buttons take no press after that until the next opening.
#include "platform/core/component.h"

namespace dd {
class Text;
}

class DailyGiftPage : public dd::Component {
public:
    static inline dd::Ref<DailyGiftPage> Instance;

    // ---- set in the scene ----
    dd::ObjectRef PopUp;        // the panel that slides in
    dd::ObjectRef ClaimDouble;  // doubles the claim through a video
    dd::ObjectRef Claim;        // the plain claim
    dd::ObjectRef CloseBtn;
    dd::Ref<dd::Text> RewardValueTxt;
    dd::ObjectRef CoinEffect;

    // ---- state ----
    int CoinsCount = 0;
    bool closing = false;  // claimed: no more presses until the next Open

    void Open();
    void ClaimBtnClick();
    void ClaimVideoBtnClick();
    void Close();

    bool IsOpen() const;
    void Awake() override;
};
