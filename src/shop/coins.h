#pragma once
// Where coins go, in every scene. With a game manager in the scene the balance lives in its wallet;
// without one (the menu) it lives in the stored "Money". Either way a credit or a payment raises
// GameManager::OnMoneyChange with the new balance, so every coin display shows it, and is stored
// before the call returns: a claim or a purchase survives a scene change, a quit or a kill, and is
// never counted twice (the wallet's later saves write the same balance again).
// Main thread only.

// The balance: the game manager's wallet, else the stored "Money" (50000 on a fresh install).
int CoinBalance();
// Adds `coins` (which may be 0) to the balance.
void CreditCoins(int coins);
// Pays `price` and returns true, or returns false and changes nothing when the balance is short.
bool SpendCoins(int price);
