#pragma once
// The level's panels: the result panel (won or lost look), the level-failed panel and the buttons
// behind them, and the level's outcome state shared with the goal container and the failure zone.
// One per level scene; `instance` is set when it starts. While enabled it follows
// GameManager::OnWin and OnLose; a disabled panel manager misses the outcome.
#include <optional>

#include "platform/core/component.h"

namespace dd {
class Animator;
class Text;
}  // namespace dd

class UIManager : public dd::Component {
public:
    // The level's outcome. Pause is never entered.
    enum class GameState { Play = 0, LC = 1, LF = 2, Pause = 3 };

    static inline dd::Ref<UIManager> instance;  // the level's panel manager, set at its start

    bool reward1 = false;  // set by NextRewarded, cleared by MoneyForVideoAds
    bool reward2 = false;  // set by MoneyForVideoAds, cleared by NextRewarded

    // ---- set in the scene ----
    dd::Ref<dd::Animator> gameOverAnim;     // the result panel; bools "Win" and "Lose"
    dd::Ref<dd::Text> collectedPointsText;  // the coin line of the result panel
    dd::Ref<dd::Text> levelCompletdText;    // the title line of the result panel
    dd::Ref<dd::Animator> menuAnim;         // the in-level menu; bool "Show"
    dd::ObjectRef LfPanel;                  // the level-failed panel

    // Balls lost in failure zones during this level.
    static inline int count = 0;
    // The level's outcome; a failure zone sets it to Play when the level starts.
    static inline GameState CurrentState = GameState::Play;

    // Result panel in its won look: "+9", "Level 4 completed!", once everything written so far
    // is kept (at once on the desktop; in a page after the copy to IndexedDB, at most
    // kWinSaveWaitSeconds later).
    void ShowWinPanel(int points);
    // Result panel in its lost look.
    void ShowLostPanel();
    void HideMenu();
    // Next control: click, the level's coins (× 1), the next level.
    void Next();
    // The result panel's video controls. Each sets its flag and, when there is an advertising
    // manager, asks for a reward video whose result goes to GetReward or GetReward2.
    void NextRewarded();
    void MoneyForVideoAds();
    // Reward-video results: coins × 5 and the next level / 100 coins; nothing when `get` is false.
    void GetReward(bool get);
    void GetReward2(bool get);
    // Shows the level-failed panel; 1.5 s later CALL_LFAD.
    void ShowLevelFail();
    // Reports Lvl_Fail and then the LFPage page to the advertising manager, when there is one.
    void CALL_LFAD();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static constexpr float kWinSaveWaitSeconds = 5;

private:
    void ShowWonLook();

    std::optional<int> winToShow_;  // the won card's coins while it waits for the save
    float winWaited_ = 0;           // unscaled seconds of that wait
};
