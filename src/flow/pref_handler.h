#pragma once
// Typed access to the stored keys that the menu, the sound switch, the store page and the level
// flow share. Each read returns the stored value or the default; each write stores at once.
//
//   property             key                    default   meaning
//   SoundStatus          "sound_status"         1         the sound switch: 1 on, 0 off
//   MusicStatus          "music_status"         1         the music switch: 1 on, 0 off
//   SelectedObject       "selected_object"      0         store page shape selected, 0 to 4
//   ObjectLockStatus     "object_lock_status"   "10000"   one char per store shape, '1' unlocked
//   TotalUnlockedLevels  "TotalUnlockedLevels"  1         the highest unlocked level, from 1
//
// A damaged stored value (a level below 1, a shape index outside 0 to 4, a lock string that is not
// five '0'/'1' characters) reads as the default and logs a line naming the key; the store keeps
// it until the next write. SoundStatus is read as stored: the switch shows neither state for a
// value other than 0 or 1. MusicStatus reads any value but 0 as on.
#include <string>

class PrefHandler {
public:
    static int SoundStatus();
    static void SetSoundStatus(int value);

    static bool MusicOn();
    static void SetMusicOn(bool on);

    static int SelectedObject();
    static void SetSelectedObject(int value);

    static std::string ObjectLockStatus();
    static void SetObjectLockStatus(const std::string& value);

    static int TotalUnlockedLevels();
    static void SetTotalUnlockedLevels(int value);
};
