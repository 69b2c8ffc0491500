#pragma once
// A text widget showing the coin balance as "50000$": the wallet's balance at creation, then every
// change while enabled.
//
// With a `countTime` (set in the scenes) a change is shown as it happens to a player: coins gained
// fly to the display (`flyCoins` of them at most, from where the finger last tapped within the
// last second, else from the screen's centre) and the number counts up as they land; coins spent
// count down at once. A listener on balance changes only: it never credits or spends.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace dd {
class Text;
}

class CoinDisplay : public dd::Component {
public:
    dd::Ref<dd::Text> moneyText;  // set in the scene; this object's own Text when left empty
    float countTime = 0;          // seconds to count to a new balance; 0: show it at once
    int flyCoins = 0;             // the most coins that fly in for a gain
    float coinSize = 56;          // canvas units
    dd::Color coinColor = dd::Color::Hex(0xFFD166);

    // The balance-change handler.
    void UpdateMoney(int money);
    // What the display shows now (counting) and where it is counting to.
    int Shown() const { return shown_; }
    int Target() const { return target_; }
    // The coins in flight.
    const std::vector<dd::ObjectRef>& FlyingCoins() const { return coins_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Flight {
        float delay;  // seconds before it sets off
    };
    void Show(int value);
    void Launch(int count);
    void ClearCoins();

    int shown_ = 0;
    int target_ = 0;
    int from_ = 0;          // the value the count started from
    float countAt_ = -1;    // seconds into the count; < 0: not counting
    float countWait_ = 0;   // seconds before the count starts (the first coin's flight)
    float flightTime_ = 0;  // seconds since the coins set off
    double lastTap_ = -10;  // unscaled time of the latest release of the finger
    std::vector<dd::ObjectRef> coins_;
    std::vector<Flight> flights_;
    glm::vec2 from2d_{0}, to2d_{0};  // canvas units, y up, from the screen's bottom-left corner
};
