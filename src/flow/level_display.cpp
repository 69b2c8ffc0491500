/*
 * Writes the label once, in Awake, so Currentlevel must be set before creation.
 */
#include "flow/level_display.h"

#include <string>

#include "flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

void LevelDisplay::Awake() {
    levelText = GetComponent<dd::Text>();
    if (levelText) levelText->text = "Level " + std::to_string(GameManager::Currentlevel);
}
