/*
 * Points the skin mesh source and the coin credit handler at their functions, or empties both; the
 * handler passes on coins and preferences, not reward types.
 */
#include "cli/wiring.h"

#include "ads/add_coins.h"
#include "flow/wallet.h"
#include "gameplay/ball_assets.h"
#include "shop/ball_data.h"

namespace dd::cli {

void InstallRoomHooks() {
    BallAssets::skinMeshSource = &SelectedSkinMesh;
    SetCoinCreditHandler([](int coins, RewardDescType, RewardType, const dd::PrefBatch& with) {
        CreditCoins(coins, with);
    });
}

void RemoveRoomHooks() {
    BallAssets::skinMeshSource = nullptr;
    SetCoinCreditHandler({});
}

}  // namespace dd::cli
