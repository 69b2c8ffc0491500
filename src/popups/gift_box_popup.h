#pragma once
// The gift box, offered after some won levels by the advertising rules (its slot is
// AdPopUp::GiftBox): a watched reward video closes it and opens the coins-added pop-up with one
// amount of GiftBoxCoinsList, drawn uniformly; an unwatched one changes nothing. An empty list
// opens nothing.
#include "platform/core/component.h"

class GiftBoxPopUp : public dd::Component {
public:
    static inline dd::Ref<GiftBoxPopUp> instance;

    // ---- set in the scene ----
    dd::ObjectRef PopUp;
    dd::ObjectRef ContinueBtn;  // watch a video to open the box
    dd::ObjectRef NoThanksBtn;

    void Open();
    void ContinueBtnClick();
    void NoThanksBtnClick();
    void Close();

    bool IsOpen() const;
    void Awake() override;
};
