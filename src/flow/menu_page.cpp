/*
 * Each handler answers one event of the menu scene; the advertising calls are skipped while no
 * manager exists, so the page works without one.
 */
#include "flow/menu_page.h"

#include "ads/ad_manager.h"
#include "flow/click_sound.h"
#include "platform/core/game_object.h"

void MenuPage::Start() {
    if (AdManager::instance) AdManager::instance->RunActions(PageType::Menu, 1, 0);
}

void MenuPage::StoreClicked() {
    ClickSound();
    if (StorePanel) StorePanel->SetActive(true);
    // Its WATCH buttons want a video ready.
    if (AdManager::instance) AdManager::instance->PageChanged();
}

void MenuPage::Btnsound() {
    ClickSound();
}
