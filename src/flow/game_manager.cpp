#include "flow/game_manager.h"

#include "ads/ad_manager.h"
#include "ads/analytics_events.h"
#include "flow/click_sound.h"
#include "flow/loader.h"
#include "flow/logo.h"
#include "flow/pref_handler.h"
#include "flow/wallet.h"
#include "gameplay/ball.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/saturate.h"
#include "platform/prefs/player_prefs.h"

namespace {
int BallCount() {
    return int(dd::FindObjectsOfType<Ball>().size());
}
// Computed in single precision and truncated toward zero, as the levels were tuned with.
int GoalFor(int balls) {
    // The fraction is dropped: 12 balls give 9.6 and so a goal of 9.
    return int(float(balls) * 0.8f);
}
}  // namespace

// ---------------------------------------------------------------- Wallet

void GameManager::Wallet::SetMoney(int value) {
    SetCoinBalance(value);
    money = CoinBalance();
}

void GameManager::Wallet::Initialize() {
    money = CoinBalance();
    OnMoneyChange.Invoke(money);
}

void GameManager::Wallet::Save() const {
    SetCoinBalance(money);
}

bool GameManager::Wallet::CanBuy(int price) {
    if (!SpendCoins(price)) return false;
    money = CoinBalance();
    return true;
}

// ---------------------------------------------------------------- GameManager

void GameManager::InitializeGame() {
    dd::log::Info("GameManager: level ", level);
    dd::Engine& engine = gameObject().engine();
    // Every level start brings a logo controller; its own creation decides whether it stays.
    engine.CreateObject("Logo Controller")->AddComponent<Logo>();
    // The Loader outlives the level, so a second one is not created on later level starts.
    if (!Loader::instance) engine.CreateObject("Loader")->AddComponent<Loader>();
    // Also raises OnMoneyChange, so handlers already registered get the loaded balance.
    wallet.Initialize();
    if (autoBalls) {
        levelGoal = GoalFor(BallCount());
        dd::log::Info("GameManager: goal ", levelGoal);
    }
    // Balls created after this point are counted by the delayed call, which overwrites the goal
    // set above.
    Invoke(&GameManager::CalculatGoal, 0);
    collectedAmount = 0;
}

void GameManager::CalculatGoal() {
    int balls = BallCount();
    ballCount = balls;
    levelGoal = GoalFor(balls);
    dd::log::Info("GameManager: goal ", levelGoal, " of ", balls, " balls");
}

void GameManager::Start() {
    dd::log::Info("Level :", level);
    LogLevelStart(Currentlevel);
    if (AdManager::instance) AdManager::instance->RunActions(PageType::InGame, Currentlevel, 0);
}

void GameManager::PlayerWon(int collected) {
    if (won || lost) return;
    won = true;
    LogLevelWin(Currentlevel);
    collectedAmount = collected;
    // Only the frontier level unlocks the next one; replaying an older level unlocks nothing.
    // Stored before the win is announced, so the won card can wait until it is kept.
    if (Currentlevel == PrefHandler::TotalUnlockedLevels())
        PrefHandler::SetTotalUnlockedLevels(dd::SaturatingAdd(Currentlevel, 1));
    OnWin.Invoke(collected);
    dd::log::Info("GameManager: level ", Currentlevel, " won with ", collected, " balls");
    Invoke(&GameManager::CALL_LCAD, 1.5f);
}

void GameManager::CALL_LCAD() {
    if (!AdManager::instance) return;
    // The level's own number, so the settings' level lists pace the pop-ups.
    AdManager::instance->RunActions(Actiontype::Lvl_Win, Currentlevel, 0);
    AdManager::instance->RunActions(PageType::LCPage, Currentlevel, 0);
}

void GameManager::PlayerLost() {
    if (won || lost) return;
    lost = true;
    OnLose.Invoke();
}

void GameManager::Reload() {
    ClickSound();
    // Without the persistent controller, the reloaded level's own logo stays.
    if (Logo::instance) Logo::instance->Remove();
    if (Loader::instance)
        Loader::instance->Restart();
    else
        dd::log::Error("GameManager: no Loader to restart the level");
}

void GameManager::Home() {
    ClickSound();
    gameObject().engine().scenes().LoadScene("Loader");
}

void GameManager::NextLevel() {
    if (Loader::instance)
        Loader::instance->NextLevel();
    else
        dd::log::Error("GameManager: no Loader to load the next level");
}

void GameManager::GetReward(int multiplyer) {
    CreditCoins(dd::SaturatingMul(multiplyer, collectedAmount));
}

// An unregistered second manager never loaded a wallet: it must not overwrite the balance.
void GameManager::CloseGame() {
    if (Instance() == this) wallet.Save();
}
