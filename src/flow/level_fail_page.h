#pragma once
// The level-failed page's skip control: a watched reward video moves on to the next level without
// coins, unlocking it first when the failed level was the highest unlocked one.
#include "platform/core/component.h"

class LevelFailPage : public dd::Component {
public:
    static inline dd::Ref<LevelFailPage> Instance;  // the first page created

    // Click sound; with an advertising manager, asks for a reward video. When it reports true:
    // TotalUnlockedLevels + 1 if the current level is the frontier, then the next level loads.
    // False, or no advertising manager: nothing else happens.
    void SkipClicked();

    void Awake() override;
};
