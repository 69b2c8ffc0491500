#pragma once
// The level's coordinator, one per level scene, reached as GameManager::Instance().
//
// At creation it makes sure the persistent Loader exists, creates a Logo controller, loads the coin
// balance and sets the goal to 0.8 × the number of Ball components, truncated (10 balls: 8). The
// goal is computed again on the first frame, whatever `autoBalls` says, and is fixed from then on.
// It receives the win from the goal container, unlocks the next level when the frontier level was
// won, raises the outcome events and hands the finished level to the advertising rules. It offers
// the operations behind the level's buttons.
//
// A level has one outcome: the first of PlayerWon and PlayerLost counts, later calls are ignored.
// A second game manager in a scene logs the singleton error, stays unregistered and does no
// creation work: it loads no balance and never writes one.
// The coins are the one wallet of flow/wallet.h: every change is stored as it happens, and
// `wallet` is the level's record of the balance, kept in step with it.
#include "platform/core/event.h"
#include "platform/core/singleton.h"
#include "terrain/current_level.h"

class GameManager : public dd::Singleton<GameManager> {
public:
    // The level's view of the coin balance (flow/wallet.h); the wallet keeps `money` in step with
    // every change, from any caller.
    struct Wallet {
        int money = 0;

        int Money() const { return money; }
        // Stores `value` and raises GameManager::OnMoneyChange(value), also when it did not change.
        void SetMoney(int value);
        // Money = the stored balance (50000 on a fresh install); raises the change event.
        void Initialize();
        // Stores `money` as the balance.
        void Save() const;
        // False and nothing changes when `price` is above the balance; otherwise pays it.
        bool CanBuy(int price);
    };

    // ---- set in the scene ----
    int level = 0;       // the level's number as entered in the scene; only logged
    int levelGoal = 20;  // balls needed in the goal container
    bool autoBalls = true;

    // ---- state ----
    bool won = false;
    bool lost = false;
    Wallet wallet;
    int collectedAmount = 0;  // balls collected in the won level; the base of the coin reward
    int ballCount = 0;        // the level's balls, as counted by CalculatGoal

    // Raised once when the level is won, with the number of balls collected.
    static inline dd::Event<int> OnWin;
    // Raised once when the level is lost (only PlayerLost raises it).
    static inline dd::Event<> OnLose;
    // Raised with the new balance on every write of the wallet.
    static inline dd::Event<int> OnMoneyChange;
    // The number of the level being played, 0 until the scene flow sets it. The same int the
    // terrain reads.
    static inline int& Currentlevel = CurrentLevelNumber();

    int GetGoal() const { return levelGoal; }

    // Creation work (run from Awake): see the header comment.
    void InitializeGame();
    // levelGoal = truncate(number of Ball components × 0.8), logged.
    void CalculatGoal();
    // Records the win (once): unlocks the next level if this was the highest unlocked one, then
    // raises OnWin (what follows the win sees it kept), and 1.5 s later reports the win to the
    // advertising rules.
    void PlayerWon(int collectedAmount);
    // Reports Lvl_Win and then the LCPage page to the advertising manager, when there is one.
    void CALL_LCAD();
    // Records the loss (once) and raises OnLose.
    void PlayerLost();

    // ---- buttons ----
    void Reload();     // click; the level's logo shows again; reloads the current scene
    void Home();       // click; loads the menu scene "Loader"
    void NextLevel();  // loads the level of the highest unlocked level
    void GetReward(int multiplyer);  // balance + multiplyer × collectedAmount
    void CloseGame();                // saves the balance (already stored: it changes nothing)

    void Start() override;

protected:
    void OnSingletonAwake() override { InitializeGame(); }
};
