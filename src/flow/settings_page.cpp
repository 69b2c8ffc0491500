#include "flow/settings_page.h"

#include "ads/ad_manager.h"
#include "flow/click_sound.h"
#include "flow/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"
#include "platform/services/deployment.h"
#include "platform/ui/widgets.h"

namespace {
constexpr const char* kRemindersKey = "RemindersAllowed";

bool RemindersOn() {
    return dd::PlayerPrefs::GetInt(kRemindersKey, 0) == 1;
}
}  // namespace

void SettingsPage::OnEnable() {
    if (RemindersLabel) RemindersLabel->text = RemindersOn() ? "REMINDERS ON" : "REMINDERS OFF";
    if (confirm) confirm->SetActive(false);  // a page opens on its own, never on its dialog
}

void SettingsPage::RemindersClicked() {
    const bool on = !RemindersOn();
    dd::PlayerPrefs::SetInt(kRemindersKey, on ? 1 : 0);
    dd::services::App().AllowNotifications(on);
    if (RemindersLabel) RemindersLabel->text = on ? "REMINDERS ON" : "REMINDERS OFF";
}

void SettingsPage::FullScreenClicked() {
    dd::services::App().SetFullScreen(true);
}

void SettingsPage::BackClicked() {
    gameObject().SetActive(false);
}

void SettingsPage::PrivacyClicked() {
    ClickSound();
    dd::services::App().OpenUrl(dd::services::Deployment().privacyPolicy);
}

void SettingsPage::ResetClicked() {
    ClickSound();
    if (confirm) confirm->SetActive(true);
}

void SettingsPage::CancelReset() {
    ClickSound();
    if (confirm) confirm->SetActive(false);
}

void SettingsPage::ConfirmReset() {
    ClickSound();
    ResetProgress();
    if (confirm) confirm->SetActive(false);
    if (AdManager::instance) AdManager::instance->ShowToast("Level progress reset");
}

void SettingsPage::ResetProgress() {
    dd::PlayerPrefs::DeleteKey("TotalUnlockedLevels");
    GameManager::Currentlevel = 1;
    dd::log::Info("SettingsPage: level progress reset");
}
