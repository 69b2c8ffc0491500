#pragma once
// The welcome gift, offered at launch until it has been claimed: its claim hands WelcomeGiftReward
// coins to AddCoins (which credits them) and closes the page for good. The claim is remembered
// under "WelcomeGiftClaimed", stored in one transaction with the coins, so a first launch that ends
// before CLAIM offers it again, and a claimed one never does.
#include "platform/core/component.h"

class WelcomeGiftPage : public dd::Component {
public:
    static inline dd::Ref<WelcomeGiftPage> instance;

    // ---- set in the scene ----
    dd::ObjectRef PopUp;
    dd::ObjectRef ClaimBtn;  // holds the claim Button
    dd::ObjectRef Desc;      // the line under the title; it comes with the scene

    void Open();
    void claimBtnClick();
    void Close();

    bool IsOpen() const;
    void Awake() override;

    // True until "WelcomeGiftClaimed" is set.
    static bool IsOffered();
};
