/*
 * Hides its object at once when the key is empty or already set; otherwise the first pointer press
 * sets the key and hides it for good.
 */
#include "flow/level_hint.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/report_line.h"
#include "platform/prefs/player_prefs.h"

void LevelHint::Start() {
    if (key.empty() || dd::PlayerPrefs::GetInt(key) != 0) {
        gameObject().SetActive(false);
        return;
    }
    dd::report::Line("hint " + key + " shown");
}

void LevelHint::Update() {
    if (!dd::Input::GetPointerDown()) return;
    dd::PlayerPrefs::SetInt(key, 1);
    dd::report::Line("hint " + key + " dismissed");
    gameObject().SetActive(false);
}
