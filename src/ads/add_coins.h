#pragma once
// The reward-crediting operation: coins handed over by the reward pop-ups and the social links
// (welcome gift, "follow us" rewards). cli/wiring.cpp installs the wallet's crediting at start-up;
// the advertising room cannot reach the wallet itself (the wallet's room depends on this one).
// Without a handler a credit is logged and dropped, and `with` with it. Main thread only.
#include <functional>

#include "ads/ad_types.h"
#include "platform/prefs/pref_batch.h"

// `with` is what the coins pay for (a claim's record), stored in the same transaction as them.
using CoinCreditHandler =
    std::function<void(int coins, RewardDescType desc, RewardType type, const dd::PrefBatch& with)>;

// The most coins one reward amount of the content may give (a scene field or a settings list):
// doubled, or added to another, it still fits an int.
inline constexpr double kMaxRewardCoins = 1e6;

void AddCoins(int coins, RewardDescType desc, RewardType type, const dd::PrefBatch& with = {});
// Replaces the handler (an empty one restores logging and dropping).
void SetCoinCreditHandler(CoinCreditHandler handler);
