/*
 * Keeps one sound manager across scenes and sends its effects through a single source by way of
 * Play.
 */
#include "flow/sound_manager.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/prefs/player_prefs.h"

namespace {
constexpr const char* kSoundKey = "Sound";
}

void SoundManager::Awake() {
    dd::Engine& engine = gameObject().engine();
    if (Instance) {
        engine.Destroy(&gameObject());
        // Leaving here keeps a duplicate from replacing Instance or writing the preference.
        return;
    }
    Instance = this;
    // SetIsOn writes the value back, so a first run stores 0.
    SetIsOn(dd::PlayerPrefs::GetInt(kSoundKey, 0) == 1);
    engine.DontDestroyOnLoad(&gameObject());
}

void SoundManager::SetIsOn(bool value) {
    isOn = value;
    dd::PlayerPrefs::SetInt(kSoundKey, value ? 1 : 0);
}

void SoundManager::Win() {
    Play(winSound, 1);
}
void SoundManager::Ball() {
    Play(ballSound, 1);
}
void SoundManager::Hit(float power) {
    // Power 40 plays at volume 0.4, and 250 at the cap of 1.
    Play(hitSound, std::min(power / 100.0f, 1.0f));
}

void SoundManager::Fail() {
    Play(failSound, 1);
}

void SoundManager::Play(const std::shared_ptr<dd::AudioClip>& clip, float volume) {
    if (!sfxSource) return;
    sfxSource->volume = volume;
    sfxSource->PlayOneShot(clip);
}
