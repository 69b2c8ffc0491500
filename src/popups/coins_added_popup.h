#pragma once
// Announces a number of coins with a thank-you line; a plain claim credits them
// (+ RewardToWatchAnotherVideo) and closes at once, a watched video credits twice the amount and
// closes 0.5 s later; an unwatched one changes nothing. Both confirm on the toast line. The claim
// buttons take no press once a claim has gone through, until the next Open.
#include "ads/ad_types.h"
#include "platform/core/component.h"

namespace dd {
class Text;
}

class CoinsAddedPopUp : public dd::Component {
public:
    static inline dd::Ref<CoinsAddedPopUp> instance;

    // ---- set in the scene ----
    dd::ObjectRef PopUp;
    dd::ObjectRef ClaimBtn;
    dd::ObjectRef Claim2XBtn;
    dd::Ref<dd::Text> Desc;        // the thank-you line
    dd::Ref<dd::Text> RewardDesc;  // the amount

    // ---- state ----
    int gotCoins = 0;
    bool closing = false;

    void Open(int Coins, RewardDescType rewardType);
    void ClaimBtnClick();
    void Claim2XBtnClick();
    void Close();

    bool IsOpen() const;
    void Awake() override;
};
