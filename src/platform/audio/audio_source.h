#pragma once
// Sound for game code: AudioSource components play clips through the engine's audio service,
// AudioListener sets the global volume. Headless runs and tests use the silent backend.
#include <map>
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace dd {

class Engine;

// Engine service that owns the backend (silent until the app installs the device) and moves its
// clock once per frame. Every backend it holds gets the game's one-shot cap (kGameOneShotCap)
// and mix ceiling (kGameMixCeiling).
class AudioService : public EngineSystem {
public:
    explicit AudioService(Engine&);
    ~AudioService() override;
    void OnEndFrame() override;
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Loads the clip on first use; the clip must stay alive while it may play. Where nothing is
    // audible a clip made in steps is not made: it loads as an empty stand-in of its name.
    // A clip with remakeInSteps keeps no samples once an audible backend has its copy.
    AudioClipId Prepare(const std::shared_ptr<AudioClip>& clip);
    // The clip is loaded in the backend held now.
    bool IsPrepared(const std::shared_ptr<AudioClip>& clip) const;

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<const AudioClip*, std::pair<std::weak_ptr<AudioClip>, AudioClipId>> loaded_;
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    // Plays `clip` once at volume × volumeScale; overlaps whatever already sounds.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    void Play();  // the source's own clip as a held voice (restarts it)
    void Stop();
    bool isPlaying() const;
    // Makes a slice of a clip made in steps (the music); true once it can Play at once. Always
    // true where nothing is audible.
    bool ClipReady();
    // Sets `volume` and applies it to the held voice now (a fade, the music's ducking).
    void SetVolumeNow(float value);

    void Awake() override;
    void OnDisable() override;

private:
    VoiceId voice_;
};

namespace AudioListener {
void SetVolume(float volume);  // 0 silences everything, sounds already playing included
float GetVolume();
}  // namespace AudioListener

}  // namespace dd
