#pragma once
// The coins the reward pop-ups hand out: the advertising manager's scene settings and its settings
// record's gift-box list. The defaults here are where each amount starts from, with a manager or
// without one.
#include <vector>

struct RewardAmounts {
    int WelcomeGiftReward = 1000;       // the welcome gift
    int RewardToWatchAnotherVideo = 0;  // added to every claim
    int OfflineBonus_Hour = 200;        // offline earnings per whole hour, at most five
    int DailyBonus = 1000;              // the daily gift
    std::vector<int> GiftBoxCoinsList;  // one is drawn per gift box; empty: the box gives nothing
};
