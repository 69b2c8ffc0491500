#pragma once
// The persistent player of the game's sound effects (win, ball, hit, and the level-lost sound). The
// first manager created becomes `Instance` and survives scene changes; a later one destroys its own
// object. Callers check for `Instance` first: with no sound manager the game is silent and goes on.
//
// Each effect sets the effects source's volume and plays its clip once on it; the volume stays on
// the source until the next effect, and a new effect does not stop one already sounding.
#include <memory>

#include "platform/core/component.h"

namespace dd {
class AudioSource;
struct AudioClip;
}  // namespace dd

class SoundManager : public dd::Component {
public:
    // ---- set in the scene ----
    dd::Ref<dd::AudioSource> sfxSource;    // plays the effects
    dd::Ref<dd::AudioSource> musicSource;  // plays the music
    std::shared_ptr<dd::AudioClip> winSound, ballSound, hitSound;
    std::shared_ptr<dd::AudioClip> failSound;  // optional: the level is lost

    static inline dd::Ref<SoundManager> Instance;

    bool isOn = true;  // this manager's own flag; it mutes nothing (the sound switch does)
    bool IsOn() const { return isOn; }
    // Stores the flag under "Sound" (1 or 0); both sources stay enabled.
    void SetIsOn(bool value);

    void Win();             // winSound at volume 1
    void Ball();            // ballSound at volume 1: the click and arrival sound
    void Hit(float power);  // hitSound at volume power / 100, at most 1
    void Fail();            // failSound at volume 1

    // Registers (or destroys a second copy), reads IsOn from "Sound" (default 0), survives scenes.
    void Awake() override;

private:
    void Play(const std::shared_ptr<dd::AudioClip>& clip, float volume);
};
