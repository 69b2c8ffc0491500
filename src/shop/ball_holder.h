#pragma once
// One catalogue slot: a skin's icon, its price, its locked or unlocked look and the selection
// marker. Its button calls HandlePressButton: an unlocked skin is selected, a locked one is bought
// when the balance covers the price (and then selected), otherwise nothing happens.
#include <memory>

#include "platform/core/component.h"

struct BallDATA;
namespace dd {
class Text;
class UIImage;
}  // namespace dd

class BallHolder : public dd::Component {
public:
    // ---- set in the scene (the slot template) ----
    std::shared_ptr<BallDATA> data;  // the skin shown; set by Set()
    dd::ObjectRef unlocked;          // shown while the skin is unlocked
    dd::ObjectRef locked;            // shown while it is locked
    dd::ObjectRef selected;          // the selection marker
    dd::Ref<dd::UIImage> icon;       // shows data->icon
    dd::Ref<dd::Text> priceText;     // shows the price, optional
    int price = 500;                 // coins; a skin with its own price replaces it in Set()

    // Binds the slot to `data` and refreshes it.
    void Set(std::shared_ptr<BallDATA> value);
    // Icon, price and the locked or unlocked look.
    void UpdateHolder();
    // Shows or hides the selection marker.
    void Selected(bool value);
    // Pays `price` (stored at once) and unlocks the skin.
    void Buy();
    // The slot's button.
    void HandlePressButton();

    // Shown with the page: refreshes its look, and the catalogue reports the page once.
    void OnEnable() override;
};
