/*
 * Keeps the one handler in a function-local static, built on first use, so installing it does not
 * depend on the initialisation order of other files' globals.
 */
#include "ads/add_coins.h"

#include "platform/core/log.h"

namespace {
CoinCreditHandler& Handler() {
    static CoinCreditHandler handler;
    return handler;
}
}  // namespace

void AddCoins(int coins, RewardDescType desc, RewardType type, const dd::PrefBatch& with) {
    if (!Handler()) {
        dd::log::Warn("AddCoins: no wallet to credit ", coins, " coins to");
        return;
    }
    Handler()(coins, desc, type, with);
}

void SetCoinCreditHandler(CoinCreditHandler handler) {
    Handler() = std::move(handler);
}
