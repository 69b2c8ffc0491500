#include "flow/sound_manager.h"

#include <algorithm>

#include "flow/pref_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/ui_events.h"

namespace {
constexpr const char* kSoundKey = "Sound";
// How far the music dips under an effect at full volume, and how fast it comes back (volume per
// second, as a fraction of musicVolume).
constexpr float kDuckDepth = 0.65f;
constexpr float kDuckRecovery = 2.0f;
}  // namespace

void SoundManager::Awake() {
    dd::Engine& engine = gameObject().engine();
    if (Instance) {
        engine.Destroy(&gameObject());
        return;
    }
    Instance = this;
    SetIsOn(dd::PlayerPrefs::GetInt(kSoundKey, 0) == 1);
    engine.DontDestroyOnLoad(&gameObject());
    musicWanted_ = PrefHandler::MusicOn();
    dd::UiEvents::onButtonPress = [] {
        if (SoundManager::Instance) SoundManager::Instance->Tap();
    };
}

void SoundManager::OnDestroy() {
    if (Instance.get() == this) dd::UiEvents::onButtonPress = nullptr;
}

void SoundManager::ApplyMusicStatus() {
    musicWanted_ = PrefHandler::MusicOn();
    if (!musicWanted_ && musicPlaying_ && musicSource) {
        musicSource->Stop();
        musicPlaying_ = false;
        musicLevel_ = 0.0f;
    }
}

float SoundManager::MusicLevel() const {
    return musicPlaying_ ? musicLevel_ : 0.0f;
}

float SoundManager::DuckedVolume() const {
    return musicVolume * (1.0f - kDuckDepth * duck_);
}

void SoundManager::Update() {
    if (!musicSource) return;
    const double now = gameObject().engine().time().unscaledTime;
    if (duck_ > 0.0f && now >= duckUntil_) duck_ = 0.0f;
    if (!musicPlaying_) {
        // Made a slice a frame; it starts where the loop starts, at its volume.
        if (!musicWanted_ || !musicSource->ClipReady()) return;
        musicSource->loop = true;
        musicSource->volume = DuckedVolume();
        musicSource->Play();
        musicPlaying_ = musicSource->isPlaying();
        musicLevel_ = musicSource->volume;
        return;
    }
    const float target = DuckedVolume();
    float level = musicLevel_;
    if (level > target)
        level = target;
    else
        level = std::min(target, level + kDuckRecovery * musicVolume *
                                             gameObject().engine().time().unscaledDeltaTime);
    if (level != musicLevel_) {
        musicLevel_ = level;
        musicSource->SetVolumeNow(level);
    }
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

void SoundManager::Tap() {
    Play(tapSound, 0.6f);
}

void SoundManager::Play(const std::shared_ptr<dd::AudioClip>& clip, float volume) {
    if (!sfxSource) return;
    if (clip && musicPlaying_ && musicSource) {
        // The music steps down before the effect starts, so the effect has its room under the
        // mix ceiling; it comes back in Update once the effect has ended.
        const double now = gameObject().engine().time().unscaledTime;
        clip->Realise();
        const double ends = now + double(clip->DurationSeconds());
        duck_ = now < duckUntil_ ? std::max(duck_, volume) : volume;
        duckUntil_ = std::max(duckUntil_, ends);
        if (musicLevel_ > DuckedVolume()) {
            musicLevel_ = DuckedVolume();
            musicSource->SetVolumeNow(musicLevel_);
        }
    }
    sfxSource->volume = volume;
    sfxSource->PlayOneShot(clip);
}
