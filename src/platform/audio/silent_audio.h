#pragma once
// The backend without a device: headless runs, tests, and machines without sound. It keeps the
// same rules as the device (overlap, listener volume, the kMaxSounds limit, clip lengths) on its
// own clock, moved only by Update, and records every play so tests can check what was heard.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace dd {

// One play, as recorded at the moment it started.
struct PlayedSound {
    std::string clip;       // the clip's name
    float volume;           // as asked, clamped to 0..1
    float effectiveVolume;  // volume × the listener volume at that moment
    bool oneShot;           // false for a voice
    bool loop;              // voices only
    VoiceId voice;          // null for one-shots
};

// A sound still playing now.
struct SoundingSound {
    std::string clip;
    float volume;           // its own volume now
    float effectiveVolume;  // volume × the listener volume now: 0 while the listener is at 0
    VoiceId voice;          // null for one-shots
};

class SilentAudio final : public AudioBackend {
public:
    // The record keeps the latest kRecordLimit plays so long headless runs stay small.
    static constexpr size_t kRecordLimit = 4096;

    AudioClipId LoadClip(const AudioClip& clip) override;
    void UnloadClip(AudioClipId clip) override;
    bool IsClipLoaded(AudioClipId clip) const override;
    void PlayOneShot(AudioClipId clip, float volume) override;
    VoiceId PlayVoice(AudioClipId clip, const VoiceDef& def) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetListenerVolume(float volume) override;
    float GetListenerVolume() const override { return listenerVolume_; }
    // Moves the clock: sounds whose clip has run out end (looping voices never do).
    void Update(float unscaledSeconds) override;
    bool Audible() const override { return false; }

    // The latest plays, oldest first (at most kRecordLimit), and the count of all plays.
    const std::deque<PlayedSound>& Played() const { return played_; }
    uint64_t PlayCount() const { return playCount_; }
    void ClearPlayed() { played_.clear(); }
    // The sounds playing now, in the order they started.
    std::vector<SoundingSound> Sounding() const;

private:
    struct Clip {
        std::string name;
        float duration;
        float peak;  // for the mix ceiling
    };
    struct Sound {
        uint32_t clip;
        VoiceId voice;
        float volume;
        float remaining;  // seconds left; ignored when looping
        bool loop;
        double started;  // on the backend's clock
    };

    bool Start(AudioClipId clip, float volume, bool loop, VoiceId voice);
    Sound* FindVoice(VoiceId voice);
    float LevelWithout(const Sound* except) const;
    const Sound* FindVoice(VoiceId voice) const;

    std::unordered_map<uint32_t, Clip> clips_;
    std::vector<Sound> sounding_;
    std::deque<PlayedSound> played_;
    uint64_t playCount_ = 0;
    uint32_t nextClip_ = 1;
    uint32_t nextVoice_ = 1;
    float listenerVolume_ = 1.0f;
    double clock_ = 0;  // seconds of Update
};

}  // namespace dd
