/*
 * Keeps each setting under one preference key and checks values when they are read, not when they
 * are written. The setters store whatever they are given; the getters for the selected shape, the
 * locks and the unlocked level replace an unusable value through Damaged. The two switches have no
 * range check.
 */
#include "flow/pref_handler.h"

#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

namespace {
constexpr const char* kSoundStatus = "sound_status";
constexpr const char* kMusicStatus = "music_status";
constexpr const char* kSelectedObject = "selected_object";
constexpr const char* kObjectLockStatus = "object_lock_status";
constexpr const char* kTotalUnlockedLevels = "TotalUnlockedLevels";
constexpr const char* kDefaultLocks = "10000";
// Has to equal the length of kDefaultLocks: SelectedObject accepts indexes below this count, while
// ObjectLockStatus keeps as many marks as the default string has.
constexpr int kShapeCount = 5;

// Returns the fallback without storing it, so the warning comes back on each read until a setter
// replaces the value.
template <class T>
T Damaged(const char* key, const T& stored, const T& fallback) {
    dd::log::Warn("prefs: \"", key, "\" holds ", stored, ", using ", fallback);
    return fallback;
}
}  // namespace

int PrefHandler::SoundStatus() {
    return dd::PlayerPrefs::GetInt(kSoundStatus, 1);
}
void PrefHandler::SetSoundStatus(int value) {
    dd::PlayerPrefs::SetInt(kSoundStatus, value);
}

bool PrefHandler::MusicOn() {
    return dd::PlayerPrefs::GetInt(kMusicStatus, 1) != 0;
}
void PrefHandler::SetMusicOn(bool on) {
    dd::PlayerPrefs::SetInt(kMusicStatus, on ? 1 : 0);
}

int PrefHandler::SelectedObject() {
    int value = dd::PlayerPrefs::GetInt(kSelectedObject, 0);
    if (value < 0 || value >= kShapeCount) return Damaged(kSelectedObject, value, 0);
    return value;
}
void PrefHandler::SetSelectedObject(int value) {
    dd::PlayerPrefs::SetInt(kSelectedObject, value);
}

std::string PrefHandler::ObjectLockStatus() {
    const std::string value = dd::PlayerPrefs::GetString(kObjectLockStatus, kDefaultLocks);
    // Keep every mark that can be read: the first five; one missing or unreadable is the
    // default's (a lock, but for the first shape), so a damaged string loses no unlock.
    std::string locks = kDefaultLocks;
    // "1x1" gives "10100": the unreadable second mark and the missing last two stay '0'. "110001"
    // gives "11000", since marks past the fifth are dropped.
    for (size_t i = 0; i < locks.size() && i < value.size(); ++i)
        if (value[i] == '0' || value[i] == '1') locks[i] = value[i];
    if (locks != value) return Damaged(kObjectLockStatus, dd::log::Quoted(value), locks);
    return value;
}
void PrefHandler::SetObjectLockStatus(const std::string& value) {
    dd::PlayerPrefs::SetString(kObjectLockStatus, value);
}

int PrefHandler::TotalUnlockedLevels() {
    int value = dd::PlayerPrefs::GetInt(kTotalUnlockedLevels, 1);
    if (value < 1) return Damaged(kTotalUnlockedLevels, value, 1);
    return value;
}
void PrefHandler::SetTotalUnlockedLevels(int value) {
    dd::PlayerPrefs::SetInt(kTotalUnlockedLevels, value);
}
