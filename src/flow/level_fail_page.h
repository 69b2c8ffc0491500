#pragma once
// The level-failed page: its title says why ("Too many balls lost!" once a ball was lost, else
// "Out of balls!": nothing awake was left to wake the rest), a line says how many balls reached
// the goal container and how many were needed, and its skip control moves on to the next level
// without coins after a watched reward video, unlocking it first when the failed level was the
// highest unlocked one.
#include <string>

#include "platform/core/component.h"

namespace dd {
class Text;
}

class LevelFailPage : public dd::Component {
public:
    static inline dd::Ref<LevelFailPage> Instance;  // the first page created

    // ---- set in the scene; written each time the page shows ----
    dd::Ref<dd::Text> titleText;
    dd::Ref<dd::Text> countText;

    // "2 in the container, 8 needed".
    static std::string CountLine(int collected, int goal);

    // Click sound; with an advertising manager, asks for a reward video. When it reports true:
    // TotalUnlockedLevels + 1 if the current level is the frontier, then the next level loads.
    // False, or no advertising manager: nothing else happens.
    void SkipClicked();

    void Awake() override;
    void OnEnable() override;
};
