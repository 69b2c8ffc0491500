#pragma once
// The share pop-up: the panel slides in and its close button grows in 2.5 s later. Sharing
// records "IsFBShared" "true"; nothing is posted anywhere. Hides itself and takes the Share slot
// (ads/popup_slots.h) when created.
#include "platform/core/component.h"

namespace dd {
class Text;
}

class SharePage : public dd::Component {
public:
    static inline dd::Ref<SharePage> instance;  // the latest page created

    dd::ObjectRef PopUp;     // the panel that slides in
    dd::ObjectRef CloseBtn;  // grows in from nothing after 2.5 s
    dd::Ref<dd::Text> Desc;  // text from the scene

    void Open();
    void Close();
    // "IsFBShared" "true", the device's share sheet (App().Share), the advertising manager's
    // FacebookShare(0), closes.
    void ShareClick();

    void Awake() override;
};
