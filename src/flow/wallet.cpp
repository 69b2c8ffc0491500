/*
 * Credits and spends start from the stored balance, work out the new one and hand it to Store,
 * which saves it, updates the level's record and only then tells the listeners.
 */
#include "flow/wallet.h"

#include "flow/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/saturate.h"
#include "platform/prefs/player_prefs.h"

namespace {

void Store(int balance, const dd::PrefBatch& with) {
    dd::PrefBatch batch;
    batch.SetInt(kMoneyKey, balance).Append(with);
    dd::PlayerPrefs::Apply(batch);
    if (GameManager* manager = GameManager::Instance()) manager->wallet.money = balance;
    GameManager::OnMoneyChange.Invoke(balance);
}

}  // namespace

int CoinBalance() {
    const int stored = dd::PlayerPrefs::GetInt(kMoneyKey, kStartingMoney);
    if (stored >= 0) return stored;
    dd::log::Warn("prefs: \"", kMoneyKey, "\" holds ", stored, ", using ", kStartingMoney);
    return kStartingMoney;
}

int CreditCoins(int coins, const dd::PrefBatch& with) {
    if (coins < 0) {
        dd::log::Warn("Coins: a credit of ", coins, " coins credits nothing");
        coins = 0;
    }
    dd::log::Info("Coins: +", coins);
    // A wrapped sum would be negative, and CoinBalance would then read it as damaged and give
    // 50000; here 2147483600 plus 100 stops at 2147483647.
    const int balance = dd::SaturatingAdd(CoinBalance(), coins);
    Store(balance, with);
    return balance;
}

bool SpendCoins(int price, const dd::PrefBatch& with) {
    const int balance = CoinBalance();
    // A negative price would pass the balance test and add coins when subtracted.
    if (price < 0 || balance < price) return false;
    Store(balance - price, with);
    return true;
}

void SetCoinBalance(int value) {
    Store(value < 0 ? 0 : value, {});
}
