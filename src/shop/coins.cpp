/*
 * Reads and changes the coin balance, choosing on each call between the game manager's wallet and
 * the stored number. CreditCoins and SpendCoins work out the new total and hand it to SetBalance.
 */
#include "shop/coins.h"

#include "flow/game_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

namespace {

constexpr const char* kMoneyKey = "Money";
constexpr int kStartingMoney = 50000;

void SetBalance(int value) {
    if (GameManager* manager = GameManager::Instance()) {
        manager->wallet.SetMoney(value);
        manager->wallet.Save();
        return;
    }
    dd::PlayerPrefs::SetInt(kMoneyKey, value);
    // No wallet is involved on this path, so the event is raised by hand.
    GameManager::OnMoneyChange.Invoke(value);
}

}  // namespace

int CoinBalance() {
    if (GameManager* manager = GameManager::Instance()) return manager->wallet.Money();
    return dd::PlayerPrefs::GetInt(kMoneyKey, kStartingMoney);
}

void CreditCoins(int coins) {
    dd::log::Info("Coins: +", coins);
    SetBalance(CoinBalance() + coins);
}

bool SpendCoins(int price) {
    const int balance = CoinBalance();
    // A price equal to the balance is accepted and leaves 0.
    if (balance < price) return false;
    SetBalance(balance - price);
    return true;
}
