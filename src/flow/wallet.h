#pragma once
// The coin balance: one int stored under "Money", the only record of the player's coins in every
// scene, with or without a game manager. The shop, the reward pop-ups, the social rewards, the
// level results and the coin displays all read and change it here.
//
// - A read of a missing key gives the starting balance; so does a damaged value (another type,
//   not a number) or a negative one, with a log line. The stored value stays until the next write.
// - Credits and spends saturate: the balance stays within 0 to INT_MAX, and a spend larger than
//   the balance, or a negative price, pays nothing.
// - Every credit and spend is on disk when the call returns, in the same store transaction as
//   `with`, what it pays for (the unlocked skin, the claimed gift): a kill leaves both or neither.
// - Every change raises GameManager::OnMoneyChange with the new balance (also when it did not
//   change) and keeps the level's wallet record (GameManager::wallet.money) in step.
// Main thread only.
#include "platform/prefs/pref_batch.h"

inline constexpr const char* kMoneyKey = "Money";
inline constexpr int kStartingMoney = 50000;

// The balance, as described above.
int CoinBalance();
// Adds `coins` (0 is fine; a negative amount credits nothing and is logged) and returns the new
// balance.
int CreditCoins(int coins, const dd::PrefBatch& with = {});
// Pays `price` and returns true, or returns false and writes nothing (not even `with`) when the
// balance is short or the price negative.
bool SpendCoins(int price, const dd::PrefBatch& with = {});
// Sets the balance outright (a negative value stores 0): the level's wallet record and tests.
void SetCoinBalance(int value);
