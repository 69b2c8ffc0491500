#pragma once
// The menu scene's play control.
#include "platform/core/component.h"

class MainMenu : public dd::Component {
public:
    // Click sound, loads the level of the highest unlocked level, reports Menu_Play to the
    // advertising manager when there is one.
    void StartBtnClick();
    // Loads the level of the highest unlocked level (see level_scenes.h).
    void LastLevel();
};
