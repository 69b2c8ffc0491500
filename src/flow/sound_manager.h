#pragma once
// The persistent player of the game's sound effects (win, ball, hit, and the level-lost sound). The
// first manager created becomes `Instance` and survives scene changes; a later one destroys its own
// object. Callers check for `Instance` first: with no sound manager the game is silent and goes on.
//
// Each effect sets the effects source's volume and plays its clip once on it; the volume stays on
// the source until the next effect, and a new effect does not stop one already sounding.
//
// The music: while "music_status" is on (PrefHandler::MusicOn) the music source's clip loops at
// `musicVolume`. Its clip is made a slice a frame once the manager runs, so the tune starts a
// second or so after the first scene with a manager, never on the way to the first frame. Under
// an effect it ducks at once, by more for a louder effect, and comes back over half a second
// after the effect has ended.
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
    std::shared_ptr<dd::AudioClip> tapSound;   // optional: a finger down on any button

    static inline dd::Ref<SoundManager> Instance;

    float musicVolume = 0.3f;

    bool isOn = true;  // this manager's own flag; it mutes nothing (the sound switch does)
    bool IsOn() const { return isOn; }
    // Stores the flag under "Sound" (1 or 0); both sources stay enabled.
    void SetIsOn(bool value);

    void Win();             // winSound at volume 1
    void Ball();            // ballSound at volume 1: the click and arrival sound
    void Hit(float power);  // hitSound at volume power / 100, at most 1
    void Fail();            // failSound at volume 1
    void Tap();             // tapSound at volume 0.6; the manager plays it for every button press

    // Starts or stops the music by the stored switch (the music switch calls it).
    void ApplyMusicStatus();
    // The music's volume now, 0 while it is not playing (tests, the mix check).
    float MusicLevel() const;

    // Registers (or destroys a second copy), reads IsOn from "Sound" (default 0), survives scenes.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Play(const std::shared_ptr<dd::AudioClip>& clip, float volume);
    float DuckedVolume() const;

    bool musicWanted_ = false;  // on by the switch, started once its clip is made
    bool musicPlaying_ = false;
    float musicLevel_ = 0.0f;  // the volume set on the music source now
    float duck_ = 0.0f;        // 0..1: how loud the latest effect still sounding is
    double duckUntil_ = 0.0;   // unscaled seconds: when that effect ends
};
