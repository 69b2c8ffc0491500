/*
 * Simulates playback without a device: clips are reduced to name, duration and peak, and sounds
 * are entries in a list that run out as time passes. Start applies the cap and the ceiling, adds
 * the entry and logs it in a bounded history. Only Update moves the clock, so without calls to it
 * no sound ends by itself and one-shots all appear to start at the same moment.
 */
#include "platform/audio/silent_audio.h"

#include <algorithm>

#include "platform/core/log.h"

namespace dd {

AudioClipId SilentAudio::LoadClip(const AudioClip& clip) {
    if (std::string why = ValidateClip(clip); !why.empty()) {
        log::Error("audio: cannot load ", why);
        return {};
    }
    uint32_t id = nextClip_++;
    clips_[id] = Clip{clip.name, clip.DurationSeconds(), PeakLevel(clip)};
    return AudioClipId{id};
}

void SilentAudio::UnloadClip(AudioClipId clip) {
    // Sounds go before their clip, because LevelWithout and Sounding look clips up with at, which
    // throws on a missing id.
    std::erase_if(sounding_, [&](const Sound& s) { return s.clip == clip.value; });
    clips_.erase(clip.value);
}

bool SilentAudio::IsClipLoaded(AudioClipId clip) const {
    return clips_.contains(clip.value);
}

// Compares addresses, so except must point into sounding_; null leaves nothing out.
float SilentAudio::LevelWithout(const Sound* except) const {
    float level = 0.0f;
    for (const Sound& s : sounding_)
        if (&s != except) level += clips_.at(s.clip).peak * s.volume;
    return level;
}

// Returns true when the sound was added or merged, and false for an unknown clip, a full list or a
// dropped one-shot.
bool SilentAudio::Start(AudioClipId clip, float volume, bool loop, VoiceId voice) {
    auto found = clips_.find(clip.value);
    if (found == clips_.end() || sounding_.size() >= size_t(kMaxSounds)) return false;
    volume = ClampVolume(volume);
    if (voice.IsNull()) {
        // Points into sounding_, so it must not be used after the push_back below, which may move
        // the entries.
        Sound* latest = nullptr;
        int same = 0;
        for (Sound& s : sounding_) {
            if (s.clip != clip.value || !s.voice.IsNull()) continue;
            ++same;
            if (!latest || s.started >= latest->started) latest = &s;
        }
        switch (DecideOneShot(oneShotCap, same, latest ? clock_ - latest->started : 0.0)) {
            case OneShotFate::Merge:
                // Only the existing sound's volume can change, and never downwards; a merge adds
                // neither to playCount_ nor to the history.
                latest->volume =
                    std::max(latest->volume,
                             FitUnderCeiling(mixCeiling, LevelWithout(latest), found->second.peak,
                                             std::max(latest->volume, volume)));
                return true;
            case OneShotFate::Drop:
                return false;
            case OneShotFate::Play:
                break;
        }
    }
    volume = FitUnderCeiling(mixCeiling, LevelWithout(nullptr), found->second.peak, volume);
    sounding_.push_back(Sound{clip.value, voice, volume, found->second.duration, loop, clock_});
    ++playCount_;
    // Records the volume after fitting, alone and multiplied by the listener volume at this
    // moment; later changes do not alter it.
    played_.push_back(PlayedSound{found->second.name, volume, volume * listenerVolume_,
                                  voice.IsNull(), loop, voice});
    // Drops the oldest record, so the history never exceeds kRecordLimit.
    if (played_.size() > kRecordLimit) played_.pop_front();
    return true;
}

void SilentAudio::PlayOneShot(AudioClipId clip, float volume) {
    Start(clip, volume, false, VoiceId{});
}

VoiceId SilentAudio::PlayVoice(AudioClipId clip, const VoiceDef& def) {
    VoiceId voice{nextVoice_};
    if (!Start(clip, def.volume, def.loop, voice)) return {};
    ++nextVoice_;
    return voice;
}

SilentAudio::Sound* SilentAudio::FindVoice(VoiceId voice) {
    // One-shots carry a null voice, so without this check a null id would find one of them.
    if (voice.IsNull()) return nullptr;
    auto it = std::find_if(sounding_.begin(), sounding_.end(),
                           [&](const Sound& s) { return s.voice == voice; });
    return it == sounding_.end() ? nullptr : &*it;
}

const SilentAudio::Sound* SilentAudio::FindVoice(VoiceId voice) const {
    return const_cast<SilentAudio*>(this)->FindVoice(voice);
}

void SilentAudio::StopVoice(VoiceId voice) {
    if (voice.IsNull()) return;
    std::erase_if(sounding_, [&](const Sound& s) { return s.voice == voice; });
}

// Turning down takes effect as asked. Going from 0.3 to 0.8 gives 0.5 if the ceiling leaves room
// for 0.5, and stays at 0.3 if it leaves only 0.2.
void SilentAudio::SetVoiceVolume(VoiceId voice, float volume) {
    Sound* s = FindVoice(voice);
    if (!s) return;
    const float wanted = ClampVolume(volume);
    s->volume = wanted <= s->volume
                    ? wanted
                    : std::max(s->volume, FitUnderCeiling(mixCeiling, LevelWithout(s),
                                                          clips_.at(s->clip).peak, wanted));
}

bool SilentAudio::IsVoicePlaying(VoiceId voice) const {
    return FindVoice(voice) != nullptr;
}

void SilentAudio::SetListenerVolume(float volume) {
    listenerVolume_ = ClampVolume(volume);
}

void SilentAudio::Update(float unscaledSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(unscaledSeconds > 0.0f)) return;
    clock_ += unscaledSeconds;
    for (Sound& s : sounding_) s.remaining -= unscaledSeconds;
    // A 0.5 s sound is gone after two steps of 0.25 s. A looping one also counts down below zero,
    // but stays until it is stopped or its clip is unloaded.
    std::erase_if(sounding_, [](const Sound& s) { return !s.loop && s.remaining <= 0.0f; });
}

// Returns copies, with the listener volume as it is now, so the result stays valid after the list
// changes.
std::vector<SoundingSound> SilentAudio::Sounding() const {
    std::vector<SoundingSound> out;
    out.reserve(sounding_.size());
    for (const Sound& s : sounding_)
        out.push_back(
            SoundingSound{clips_.at(s.clip).name, s.volume, s.volume * listenerVolume_, s.voice});
    return out;
}

}  // namespace dd
