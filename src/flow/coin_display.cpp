#include "flow/coin_display.h"

#include <string>

#include "flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/widgets.h"

void CoinDisplay::Awake() {
    if (!moneyText) moneyText = GetComponent<dd::Text>();
    if (GameManager* manager = GameManager::Instance())
        UpdateMoney(manager->wallet.Money());
    else  // the menu has no game manager: show the saved balance
        UpdateMoney(dd::PlayerPrefs::GetInt("Money", 50000));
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
