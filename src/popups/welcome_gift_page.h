#pragma once
// The welcome gift, offered once on the very first launch: its claim hands WelcomeGiftReward coins
// to AddCoins (which credits them) and closes the page for good. The claim is remembered under
// "WelcomeGiftClaimed", so a run that never counted its launch does not offer it again.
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

    // True on the very first launch: "SessionCount" (counted at launch) at most 1 and no welcome
    // gift claimed yet.
    static bool IsFirstLaunch();
};
