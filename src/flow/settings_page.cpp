/*
 * Closes the settings page by deactivating the object that carries this component.
 */
#include "flow/settings_page.h"

#include "platform/core/game_object.h"

void SettingsPage::BackClicked() {
    gameObject().SetActive(false);
}
