#pragma once
// The sound on/off switch. Its state is PrefHandler::SoundStatus (1 on, 0 off) and is applied as
// the global listener volume, so "off" silences every sound, those already playing included.
// A run plays at full volume until the first switch is created.
#include "platform/core/component.h"

namespace dd {
class Text;
}

class AudioSettings : public dd::Component {
public:
    // ---- set in the scene ----
    dd::ObjectRef on;   // shown while the sound is on
    dd::ObjectRef off;  // shown while the sound is off
    dd::Ref<dd::Text> TxtSound;

    // Shows the stored state ("SOUND ON" / "SOUND OFF") and applies its volume (1 / 0). Any other
    // stored value changes nothing.
    void CheckSoundStatus();
    // Stores 0 if the switch was 1, else 1; then CheckSoundStatus on every switch of the scene.
    void SoundClicked();
    // Flips the sound manager's IsOn flag, then SoundClicked. Offer it only where a sound
    // manager exists (without one it only switches).
    void ChangeSettings();

    void Awake() override { CheckSoundStatus(); }
};

// The music on/off switch beside it: "music_status" (PrefHandler::MusicOn), applied by the sound
// manager, which starts or stops the tune. The sound switch's "off" silences the music too.
class MusicSettings : public dd::Component {
public:
    // ---- set in the scene ----
    dd::ObjectRef on;  // shown while the music is on
    dd::ObjectRef off;
    dd::Ref<dd::Text> TxtMusic;

    void CheckMusicStatus();  // "MUSIC ON" / "MUSIC OFF"
    // Flips the stored switch, tells the sound manager, and shows it on every music switch.
    void MusicClicked();

    void Awake() override { CheckMusicStatus(); }
};
