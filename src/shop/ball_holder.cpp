#include "shop/ball_holder.h"

#include <string>

#include "flow/click_sound.h"
#include "flow/wallet.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/widgets.h"
#include "shop/ball_data.h"
#include "shop/shop_manager.h"

void BallHolder::Set(std::shared_ptr<BallDATA> value) {
    data = std::move(value);
    if (data && data->price > 0) price = data->price;
    UpdateHolder();
}

void BallHolder::UpdateHolder() {
    if (!data) return;
    if (data->icon && icon) icon->sprite = data->icon;
    const bool open = SkinOwned(*data);
    if (unlocked) unlocked->SetActive(open);
    if (locked) locked->SetActive(!open);
    if (priceText) priceText->text = open ? "" : std::to_string(price) + "$";
}

void BallHolder::OnEnable() {
    UpdateHolder();
    if (ShopManager* shop = ShopManager::Instance()) {
        shop->CancelInvoke(&ShopManager::ReportPage);  // one line for the slots shown together
        shop->Invoke(&ShopManager::ReportPage, 0);
    }
}

void BallHolder::Selected(bool value) {
    if (selected) selected->SetActive(value);
}

void BallHolder::Buy() {
    if (!data || SkinOwned(*data)) return;  // owned, from either page: never charged again
    // The coins and the unlock are stored together: a kill between them loses neither.
    if (!SpendCoins(price, data->UnlockBatch())) return;
    dd::log::Info("Shop: bought ", data->name, " for ", price);
}

void BallHolder::HandlePressButton() {
    if (!data) return;
    ShopManager* shop = ShopManager::Instance();
    if (SkinOwned(*data)) {
        ClickSound();
        if (shop) shop->SelectBall(data);
        return;
    }
    // Not enough coins: nothing happens, not even a sound.
    if (CoinBalance() < price) return;
    ClickSound();
    Buy();
    if (shop) shop->SelectBall(data);
    UpdateHolder();
}
