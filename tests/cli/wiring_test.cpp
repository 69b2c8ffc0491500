// The joins between rooms that the wiring sets: a ball asks the shop for its mesh, a reward credits
// the wallet; removed, both fall back to what the rooms do alone.
#include "cli/wiring.h"

#include <gtest/gtest.h>

#include "ads/add_coins.h"
#include "flow/wallet.h"
#include "gameplay/ball_assets.h"
#include "gameplay/level_fixture.h"

namespace {

using level_test::LevelTest;

TEST_F(LevelTest, TheWiringJoinsBallsToTheShopAndRewardsToTheWalletUntilRemoved) {
    dd::cli::InstallRoomHooks();
    dd::cli::InstallRoomHooks();  // again: still one credit per reward
    EXPECT_TRUE(BallAssets::skinMeshSource);
    const int start = CoinBalance();
    AddCoins(25, RewardDescType::WatchVideo, RewardType::Coins);
    EXPECT_EQ(CoinBalance(), start + 25);

    dd::cli::RemoveRoomHooks();
    EXPECT_FALSE(BallAssets::skinMeshSource);
    AddCoins(25, RewardDescType::WatchVideo, RewardType::Coins);
    EXPECT_EQ(CoinBalance(), start + 25);  // logged and dropped
}

}  // namespace
