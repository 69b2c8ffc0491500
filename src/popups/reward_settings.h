#pragma once
// The coin amounts the reward pop-ups hand out. They belong with the advertising settings; until
// the advertising manager carries them, these values are the game's (tests replace them).
#include <vector>

struct RewardSettings {
    int DailyBonus = 1000;                // the daily gift
    int OfflineBonus_Hour = 200;          // offline earnings per whole hour, at most five
    int RewardToWatchAnotherVideo = 0;    // added to every claim
    int WelcomeGiftReward = 1000;         // the welcome gift
    std::vector<int> GiftBoxCoinsList{250, 500, 750, 1000};  // one is drawn per gift box
};

const RewardSettings& Rewards();
void SetRewards(RewardSettings settings);
