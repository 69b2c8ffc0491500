/*
 * Switches full screen off and, a second later, on again, until a stored flag says this has been
 * done.
 */
#include "popups/full_screen_controller.h"

#include "platform/prefs/player_prefs.h"
#include "platform/services/app.h"

namespace {
constexpr const char* kEnableFullScreenKey = "EnableFullScreen";
}

void FullScreenController::Awake() {
    if (dd::PlayerPrefs::GetInt(kEnableFullScreenKey, 0) != 0) return;
    dd::services::App().SetFullScreen(false);
    Invoke(&FullScreenController::ShowFullScreen, 1);
}

void FullScreenController::ShowFullScreen() {
    dd::services::App().SetFullScreen(true);
    // Stored only here, so a run that ends within that second repeats the sequence next launch.
    dd::PlayerPrefs::SetInt(kEnableFullScreenKey, 1);
}
