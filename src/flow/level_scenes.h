#pragma once
// Which scene plays a level: "lvl 1" to "lvl 10" for levels 1 to 10; from 11 on every level reuses
// "lvl 11" while the level number keeps counting.
#include <string>

std::string LevelSceneName(int level);

// Sets GameManager::Currentlevel to the highest unlocked level and loads its scene at the end of
// the frame, replacing the current one.
void LoadUnlockedLevel();
