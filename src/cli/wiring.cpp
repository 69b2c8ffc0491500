#include "cli/wiring.h"

#include "ads/add_coins.h"
#include "gameplay/ball_assets.h"
#include "shop/ball_data.h"
#include "shop/coins.h"

namespace dd::cli {

void InstallRoomHooks() {
    BallAssets::skinMeshSource = &SelectedSkinMesh;
    SetCoinCreditHandler([](int coins, RewardDescType, RewardType) { CreditCoins(coins); });
}

void RemoveRoomHooks() {
    BallAssets::skinMeshSource = nullptr;
    SetCoinCreditHandler({});
}

}  // namespace dd::cli
