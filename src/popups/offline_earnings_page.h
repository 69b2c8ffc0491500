#pragma once
// Offline earnings: OfflineBonus_Hour coins per whole hour away (at most five hours), claimed
// plainly or doubled by a watched reward video. Every opening renews "OfflineEarningsLastTime".
// Claims behave as the daily gift's.
#include "platform/core/component.h"

namespace dd {
class Text;
}

class OfflineEarningsPage : public dd::Component {
public:
    static inline dd::Ref<OfflineEarningsPage> Instance;

    // ---- set in the scene ----
    dd::ObjectRef PopUp;
    dd::ObjectRef ClaimDouble;
    dd::ObjectRef Claim;
    dd::Ref<dd::Text> CoinsTxt;
    dd::ObjectRef CoinsBlastEffect;

    // ---- state ----
    int offlineEarningcount = 0;
    bool closing = false;

    // `Hours` away, not negative.
    void Open(double Hours);
    void ClaimBtnClick();
    void Claim_DoubleClick();
    void Close();

    bool IsOpen() const;
    void Awake() override;
};
