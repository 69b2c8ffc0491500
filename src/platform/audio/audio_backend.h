#pragma once
// The sound output the engine plays through. Two implementations:
//   SdlMixerAudio (sdl_mixer_audio.h)  the sound device, over SDL2_mixer
//   SilentAudio   (silent_audio.h)     no device; records what was played, for headless runs and
//                                      tests
// Everything here is main-thread only.
//
// Clips are loaded into the backend, which keeps its own copy in the form it plays, and are then
// named by an AudioClipId. Two ways to play:
//   - PlayOneShot: fire and forget. Any number may overlap, also of the same clip; a one-shot
//     keeps the volume it started with and cannot be stopped (it ends with its clip).
//   - PlayVoice: a sound you hold by VoiceId, to stop it or change its volume later; it may loop
//     (background music).
// Every sound is heard at its own volume × the listener volume. The listener volume is global and
// applies at once to sounds already playing: 0 silences everything, 1 restores it.
// At most kMaxSounds sounds play at once; a play beyond that is dropped (returns a null voice).
// One-shots of one clip may be capped further (OneShotCap), which the AudioService does for the
// game.
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace dd {

inline constexpr int kMaxSounds = 64;

// Ids are never reused within a run, so a stale id is simply unknown: calls with it do nothing.
struct AudioClipId {
    uint32_t value = 0;  // 0 is the null id
    bool IsNull() const { return value == 0; }
    friend bool operator==(AudioClipId, AudioClipId) = default;
};

struct VoiceId {
    uint32_t value = 0;  // 0 is the null id
    bool IsNull() const { return value == 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

// A limit on one-shots of the same clip, so that a burst (forty balls landing in one frame) cannot
// add up past full scale and clip. No per-sample work: the cap decides at the start of a sound.
struct OneShotCap {
    int maxPerClip = 0;         // one-shots of one clip sounding at once; 0: no limit
    float mergeSeconds = 0.0f;  // a one-shot this soon after the latest of its clip joins that one
                                // (which takes the louder of the two volumes) instead of adding up
};
// The game's cap: four hits at most, and hits within 30 ms of each other sound as one.
inline constexpr OneShotCap kGameOneShotCap{.maxPerClip = 4, .mergeSeconds = 0.03f};

// The most the sounds playing at once may add up to, as a fraction of full scale, each sound
// counted as its clip's peak × its volume: a sound started, a voice turned up or a one-shot merged
// louder past it plays only as loud as the room left allows, so music and effects together never
// clip, whatever their timing. Decided at those moments, no per-sample work. The game's ceiling
// leaves a little room below full scale for the device's rounding of volumes.
inline constexpr float kGameMixCeiling = 0.92f;

// The volume a sound of `peak` may take when the others sounding add up to `others`.
inline float FitUnderCeiling(float ceiling, float others, float peak, float volume) {
    if (!(ceiling > 0.0f) || !(peak > 0.0f)) return volume;
    const float room = (ceiling - others) / peak;
    return volume < room ? volume : (room > 0.0f ? room : 0.0f);
}

enum class OneShotFate { Play, Merge, Drop };
// What becomes of a new one-shot when `sameClip` one-shots of its clip sound now, the latest of
// them started `sinceLatest` seconds ago (ignored when there is none).
inline OneShotFate DecideOneShot(const OneShotCap& cap, int sameClip, double sinceLatest) {
    if (sameClip > 0 && sinceLatest < double(cap.mergeSeconds)) return OneShotFate::Merge;
    if (cap.maxPerClip > 0 && sameClip >= cap.maxPerClip) return OneShotFate::Drop;
    return OneShotFate::Play;
}

struct VoiceDef {
    float volume = 1.0f;  // 0..1, clamped
    bool loop = false;    // true: repeats until stopped or its clip is unloaded
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Off in a new backend: any number of one-shots overlap, also of the same clip. A merged or
    // dropped one-shot is not counted as played.
    OneShotCap oneShotCap;
    // No ceiling in a new backend (0); see FitUnderCeiling.
    float mixCeiling = 0.0f;

    // Copies (and converts) the clip; the caller keeps its own. An invalid clip (ValidateClip)
    // logs an error naming the clip and field and returns the null id; playing it does nothing.
    virtual AudioClipId LoadClip(const AudioClip& clip) = 0;
    // The same for a clip whose samples the caller has no more use for: the backend may keep
    // their memory for its own copy rather than copy them (the music, about 10 MB). The clip's
    // samples are empty afterwards.
    virtual AudioClipId TakeClip(AudioClip& clip) {
        const AudioClipId id = LoadClip(clip);
        std::vector<float>().swap(clip.samples);
        return id;
    }
    // Stops every sound of the clip, then forgets it. Null or unknown ids are ignored.
    virtual void UnloadClip(AudioClipId clip) = 0;
    virtual bool IsClipLoaded(AudioClipId clip) const = 0;

    // Plays the clip once at `volume` (0..1, clamped; NaN is 0). Unknown clips are ignored.
    virtual void PlayOneShot(AudioClipId clip, float volume) = 0;

    // Starts a held sound. Returns the null voice for unknown clips or when no sound is free.
    virtual VoiceId PlayVoice(AudioClipId clip, const VoiceDef& def) = 0;
    // Stops the voice at once. Ended, stopped or unknown voices are ignored.
    virtual void StopVoice(VoiceId voice) = 0;
    // Changes a playing voice's volume (0..1, clamped) from now on.
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    // True from PlayVoice until the voice is stopped or (not looping) its clip has ended.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;

    // The global volume, 0..1 (clamped; NaN is 0), for every sound, already playing or not.
    // A new backend starts at 1.
    virtual void SetListenerVolume(float volume) = 0;
    virtual float GetListenerVolume() const = 0;

    // Once per frame with the unscaled frame time in seconds. The device plays in real time
    // regardless; the silent backend's clock moves only here, so headless runs stay repeatable.
    virtual void Update(float unscaledSeconds) = 0;

    // False when nothing can be heard (no device): clips made in steps need not be made then.
    virtual bool Audible() const { return true; }
};

// Clamps a volume to [0, 1]; NaN becomes 0.
inline float ClampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // also catches NaN
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace dd
