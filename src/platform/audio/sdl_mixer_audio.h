#pragma once
// The sound device, over SDL2_mixer. Each loaded clip is converted once to the device's format
// and rate; each sound gets a mixer channel of its own, with more channels allocated as needed up
// to kMaxSounds. A sound's channel volume is its volume × the listener volume, kept up to date
// when either changes.
//
// SDL2 and SDL2_mixer are loaded when the first backend is made (sdl_api.h, mixer_api.h).
// If the device cannot be opened (no sound card, no audio driver, SDL2 or SDL2_mixer missing,
// another SdlMixerAudio already open), the constructor logs one line and the backend plays
// nothing: clips still load and ids stay valid, voices report not playing. The game never fails for
// lack of sound. Only one SdlMixerAudio may hold the device at a time (SDL_mixer is global). It
// initialises and quits SDL's audio subsystem itself (SDL counts these), so it works without a
// window. On this machine, SDL_AUDIODRIVER=dummy (or disk) gives a device without a sound card.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace dd {
struct MixerApi;
struct SdlApi;
}  // namespace dd

namespace dd {

struct SdlMixerAudioDef {
    int sampleRate = 44100;   // asked of the device; the device may choose another
    int bufferFrames = 1024;  // device buffer: latency against underruns
    int channels = 16;        // mixer channels to start with; grows up to kMaxSounds
};

// Rewrites mono samples in place as 16-bit stereo frames: each float's four bytes become its
// frame's left and right sample (SampleToInt16), so the device's copy needs no second buffer.
void MonoToStereoInt16InPlace(std::vector<float>& samples);

class SdlMixerAudio final : public AudioBackend {
public:
    explicit SdlMixerAudio(const SdlMixerAudioDef& def = {});
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // False when the device could not be opened and the backend is silent.
    bool IsDeviceOpen() const { return open_; }

    AudioClipId LoadClip(const AudioClip& clip) override;
    // A mono clip at the device's rate, on a 16-bit stereo device, is rewritten in the clip's own
    // memory (MonoToStereoInt16InPlace) and played from there; any other is loaded as a copy.
    AudioClipId TakeClip(AudioClip& clip) override;
    void UnloadClip(AudioClipId clip) override;
    bool IsClipLoaded(AudioClipId clip) const override;
    void PlayOneShot(AudioClipId clip, float volume) override;
    VoiceId PlayVoice(AudioClipId clip, const VoiceDef& def) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetListenerVolume(float volume) override;
    float GetListenerVolume() const override { return listenerVolume_; }
    void Update(float unscaledSeconds) override;
    bool Audible() const override { return open_; }

    // Mixer channels allocated now, and how many of them are sounding (for tests and tools).
    int ChannelCount() const { return int(channels_.size()); }
    int PlayingCount() const;

private:
    struct Clip;
    struct Channel {
        uint32_t clip = 0;
        VoiceId voice;  // null for a one-shot
        float volume = 0.0f;
        double started = 0;  // seconds, SDL's clock
    };

    // Gives the mixer the clip's bytes in the device's format (logs when it refuses them).
    void Hand(Clip& entry, uint8_t* bytes, size_t size, const std::string& name);
    AudioClipId Keep(std::unique_ptr<Clip> entry);
    int Start(AudioClipId clip, float volume, int loops, VoiceId voice);
    int FindFreeChannel();
    // The clip's peak × volume summed over the sounding channels but `except`.
    float LevelWithout(int except) const;
    float PeakOf(uint32_t clip) const;
    int ChannelOf(VoiceId voice) const;
    void ApplyVolume(int channel);

    bool open_ = false;
    const SdlApi* sdl_ = nullptr;  // both set once the device is open
    const MixerApi* mix_ = nullptr;
    std::unordered_map<uint32_t, std::unique_ptr<Clip>> clips_;
    std::vector<Channel> channels_;
    uint32_t nextClip_ = 1;
    uint32_t nextVoice_ = 1;
    float listenerVolume_ = 1.0f;
    int deviceRate_ = 0;
    uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
};

}  // namespace dd
