/*
 * The stored preference is the only record of the reminders choice; the label is redrawn from it,
 * so the two cannot drift apart while the page is used.
 */
#include "flow/settings_page.h"

#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"
#include "platform/ui/widgets.h"

namespace {
constexpr const char* kRemindersKey = "RemindersAllowed";

bool RemindersOn() {
    return dd::PlayerPrefs::GetInt(kRemindersKey, 0) == 1;
}
}  // namespace

void SettingsPage::OnEnable() {
    if (RemindersLabel) RemindersLabel->text = RemindersOn() ? "REMINDERS ON" : "REMINDERS OFF";
}

void SettingsPage::RemindersClicked() {
    // Only a stored 1 counts as on, so a press on any other value turns reminders on.
    const bool on = !RemindersOn();
    dd::PlayerPrefs::SetInt(kRemindersKey, on ? 1 : 0);
    dd::services::App().AllowNotifications(on);
    OnEnable();
}

void SettingsPage::FullScreenClicked() {
    dd::services::App().SetFullScreen(true);
}

void SettingsPage::BackClicked() {
    gameObject().SetActive(false);
}
