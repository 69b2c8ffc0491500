#pragma once
// A text widget showing the coin balance as "50000$": the wallet's balance at creation, then every
// change while enabled.
#include "platform/core/component.h"

namespace dd {
class Text;
}

class CoinDisplay : public dd::Component {
public:
    dd::Ref<dd::Text> moneyText;  // set in the scene; this object's own Text when left empty

    // The balance-change handler.
    void UpdateMoney(int money);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
