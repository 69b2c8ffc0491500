#pragma once
// Names shared by the game and the advertising rules: the pages and moments the rules hear about,
// the kinds of reward, and the reward-video callback.
#include <functional>

// The page the player is on.
enum class PageType {
    Menu = 0,
    LvlSelection = 1,
    Upgrade = 2,
    InGame = 3,
    LCPage = 4,  // level complete
    LFPage = 5,  // level failed
    Pause = 6,
    Settings = 7,
    Store = 8,
    Loading = 9,
};

// A user action or a moment of the game.
enum class Actiontype {
    Launch_Ad = 0,
    Menu_Play = 1,
    LvlSelection_Play = 2,
    Upgrade_Play = 3,
    Lvl_Win = 4,
    Lvl_Fail = 5,
    Pause_Home = 6,
    Pause_Click = 7,
    LC_Next = 8,
};

// What a reward pop-up gives.
enum class RewardType {
    WelcomeGift = 0,
    Coins = 1,
    DoubleCoins = 2,
    Resume = 3,
    WatchVideoAgain = 4,
    Gift = 5,
};

// Why a reward is given (the pop-up's wording).
enum class RewardDescType {
    WelcomeGift = 0,
    WatchVideo = 1,
    Sharing = 2,
    Rating = 3,
    Notification = 4,
    Gift = 5,
    Other = 6,
};

// Told once whether the player watched a reward video to its reward (true) or not (false).
// Called on the main thread.
using RewardVideoCallback = std::function<void(bool rewarded)>;
