#pragma once
// A page's back button (the settings and skins pages), and what the settings page offers besides:
// the reminders switch, the full-screen button, the privacy policy (the deployment's
// `privacyPolicy`, through the link service) and resetting the level progress behind a confirm.
//
// Reminders are off until the player turns them on here: the choice is kept as "RemindersAllowed"
// (1 on, 0 off) and given to the device (App().AllowNotifications), which asks its own permission
// then, from the player's press, and never at start.
//
// A reset clears the unlocked levels only: coins, owned skins, the welcome gift's claim and the
// reward stamps stay, so resetting earns nothing.
#include "platform/core/component.h"

namespace dd {
class Text;
}

class SettingsPage : public dd::Component {
public:
    // ---- set in the scene (settings page only) ----
    dd::Ref<dd::Text> RemindersLabel;  // "REMINDERS ON" / "REMINDERS OFF"
    dd::ObjectRef confirm;             // the "reset progress?" dialog, hidden until asked

    void OnEnable() override;
    // Turns the reminders on or off.
    void RemindersClicked();
    // Asks the device for full screen (a browser page asks its Fullscreen API, from this press).
    void FullScreenClicked();
    // Hides the page (this component's own object).
    void BackClicked();
    // Opens the privacy policy.
    void PrivacyClicked();
    // Asks first: shows `confirm`.
    void ResetClicked();
    // The confirm's yes: resets the level progress, says so, closes the dialog.
    void ConfirmReset();
    // The confirm's no.
    void CancelReset();

    // Clears the level progress: play starts again from level 1.
    static void ResetProgress();
};
