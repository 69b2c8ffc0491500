#pragma once
// The coin amounts the reward pop-ups hand out. They are the advertising manager's settings
// (DailyBonus, OfflineBonus_Hour, RewardToWatchAnotherVideo, WelcomeGiftReward and the settings
// record's GiftBoxCoinsList); the pop-up room cannot see that manager, so whoever wires the two
// installs a source. Without one the defaults below serve. Main thread only.
#include <functional>
#include <vector>

struct RewardSettings {
    int DailyBonus = 1000;              // the daily gift
    int OfflineBonus_Hour = 200;        // offline earnings per whole hour, at most five
    int RewardToWatchAnotherVideo = 0;  // added to every claim
    int WelcomeGiftReward = 1000;       // the welcome gift
    std::vector<int> GiftBoxCoinsList{250, 500, 750, 1000};  // one is drawn per gift box
};

using RewardSettingsSource = std::function<RewardSettings()>;

// The settings now: the source's, else those last given to SetRewards, else the defaults.
RewardSettings Rewards();
// Replaces the settings used without a source (tests, tools).
void SetRewards(RewardSettings settings);
// Asked on every use, so a manager's scene settings count from the moment it exists. An empty
// source restores the stored settings.
void SetRewardSettingsSource(RewardSettingsSource source);
