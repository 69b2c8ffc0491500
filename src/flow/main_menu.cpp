/*
 * Starts play from the menu by handing over to LoadUnlockedLevel, which also sets the current
 * level.
 */
#include "flow/main_menu.h"

#include "ads/ad_manager.h"
#include "flow/click_sound.h"
#include "flow/level_scenes.h"

void MainMenu::StartBtnClick() {
    ClickSound();
    LastLevel();
    if (AdManager::instance) AdManager::instance->RunActions(Actiontype::Menu_Play, 1, 0);
}

void MainMenu::LastLevel() {
    LoadUnlockedLevel();
}
