/*
 * Writes the label once, at creation, so a later change of Currentlevel does not reach the text.
 */
#include "flow/level_display.h"

#include <glm/vec2.hpp>  // widgets.h uses it without including it
#include <string>

#include "flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

void LevelDisplay::Awake() {
    levelText = GetComponent<dd::Text>();
    if (levelText) levelText->text = "Level " + std::to_string(GameManager::Currentlevel);
}
