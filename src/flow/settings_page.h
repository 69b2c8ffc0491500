#pragma once
// The settings page: the reminders switch, the full-screen button and the back button.
//
// Reminders are off until the player turns them on here: the choice is kept as "RemindersAllowed"
// (1 on, 0 off) and given to the device (App().AllowNotifications), which asks its own permission
// then, from the player's press, and never at start.
#include "platform/core/component.h"

namespace dd {
class Text;
}

class SettingsPage : public dd::Component {
public:
    dd::Ref<dd::Text> RemindersLabel;  // "REMINDERS ON" / "REMINDERS OFF"

    void OnEnable() override;
    // Turns the reminders on or off.
    void RemindersClicked();
    // Asks the device for full screen (a browser page asks its Fullscreen API, from this press).
    void FullScreenClicked();
    // Hides the settings page (this component's own object).
    void BackClicked();
};
