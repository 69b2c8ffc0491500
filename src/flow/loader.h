#pragma once
// The one persistent scene loader: loads the next level and restarts the current one. A second
// loader created while one exists destroys its own object; the first keeps serving. The game
// manager creates one (named "Loader") whenever a level starts without it.
#include "platform/core/component.h"

class Loader : public dd::Component {
public:
    static inline dd::Ref<Loader> instance;

    // Loads the level of the highest unlocked level (see level_scenes.h).
    void NextLevel();
    // Reloads the active scene by its build index; GameManager::Currentlevel stays.
    void Restart();

    void Awake() override;
};
