/*
 * Turns level numbers into scene names and starts the highest unlocked level.
 */
#include "flow/level_scenes.h"

#include <algorithm>

#include "flow/game_manager.h"
#include "flow/pref_handler.h"
#include "platform/core/engine.h"

namespace {
constexpr int kLastLevelScene = 11;
}

std::string LevelSceneName(int level) {
    // Level 7 gives "lvl 7"; levels 11 and 30 both give "lvl 11".
    return "lvl " + std::to_string(std::min(level, kLastLevelScene));
}

void LoadUnlockedLevel() {
    GameManager::Currentlevel = PrefHandler::TotalUnlockedLevels();
    dd::Engine::Current().scenes().LoadScene(LevelSceneName(GameManager::Currentlevel));
}
