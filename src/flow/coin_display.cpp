/*
 * Prints the coin balance with a trailing dollar sign. Awake pulls the first value because
 * OnMoneyChange reports only writes, and the subscription lasts from OnEnable to OnDisable.
 */
#include "flow/coin_display.h"

#include <string>

#include "flow/game_manager.h"
#include "flow/wallet.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

void CoinDisplay::Awake() {
    if (!moneyText) moneyText = GetComponent<dd::Text>();
    UpdateMoney(CoinBalance());
}

void CoinDisplay::OnEnable() {
    GameManager::OnMoneyChange.Add(this, &CoinDisplay::UpdateMoney);
}

void CoinDisplay::OnDisable() {
    GameManager::OnMoneyChange.Remove(this, &CoinDisplay::UpdateMoney);
}

void CoinDisplay::UpdateMoney(int money) {
    if (moneyText) moneyText->text = std::to_string(money) + "$";
}
