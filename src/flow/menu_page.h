#pragma once
// The menu scene's store and sound buttons.
#include "platform/core/component.h"

namespace dd {
class Button;
}

class MenuPage : public dd::Component {
public:
    dd::Ref<dd::Button> Btn_store;  // the store button
    dd::ObjectRef StorePanel;       // the store page object

    // Click sound, shows the store page.
    void StoreClicked();
    // Click sound.
    void Btnsound();

    // Reports the Menu page to the advertising manager, when there is one.
    void Start() override;
};
