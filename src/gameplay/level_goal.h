#pragma once
// The level's goal as the game manager gives it, 0 when there is none.
#include "flow/game_manager.h"

inline int CurrentGoal() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->GetGoal() : 0;
}
