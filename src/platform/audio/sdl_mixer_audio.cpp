/*
 * Plays clips through SDL_mixer, keeping a table of its own beside the mixer's channels. A clip
 * becomes device-format bytes wrapped in a chunk, either converted by LoadClip or rewritten in
 * place by TakeClip, and is stored under an id. Start is the path shared by one-shots and voices:
 * it applies the one-shot cap, finds a channel, fits the volume under the mix ceiling, and records
 * the sound before playing it. The mixer ends sounds without updating that table, so a record
 * counts as sounding only while the mixer also reports its channel as playing.
 */
#include "platform/audio/sdl_mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/builtin_sounds.h"
#include "platform/audio/mixer_api.h"
#include "platform/core/log.h"
#include "platform/core/sdl_api.h"

namespace dd {
namespace {
// SDL_mixer has one device per process; a second backend must not close the first one's.
bool g_deviceTaken = false;
}  // namespace

// Owns both the chunk and the bytes the chunk points into, so those vectors must not be resized
// once the chunk exists. Copying is deleted because two owners would free the same chunk.
struct SdlMixerAudio::Clip {
    std::vector<uint8_t> pcm;  // in the device's format; the chunk points into it
    std::vector<float> taken;  // or into this: a taken clip's samples, in the device's format
    Mix_Chunk* chunk = nullptr;
    float peak = 0.0f;  // the loudest sample, for the mix ceiling

    Clip() = default;
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    // The body runs before the vectors are destroyed, so the mixer lets go of the bytes while they
    // still exist.
    ~Clip() {
        if (chunk) Mixer()->FreeChunk(chunk);  // halts any channel still playing it
    }
};

// Each early return leaves open_ false and both API pointers null; the other methods rely on
// open_, or on an empty channels_, before they touch the mixer.
SdlMixerAudio::SdlMixerAudio(const SdlMixerAudioDef& def) {
    if (g_deviceTaken) {
        log::Warn("audio: the sound device is held by another backend, playing silently");
        return;
    }
    const SdlApi* sdl = Sdl();
    const MixerApi* mix = sdl != nullptr ? Mixer() : nullptr;
    if (mix == nullptr) return;  // already logged
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warn("audio: no sound device (", sdl->GetError(), "), playing silently");
        return;
    }
    // Rate and channel count may differ from what was asked, but a format change is not allowed,
    // so SDL converts from 16-bit samples itself if the hardware needs something else.
    if (mix->OpenAudioDevice(def.sampleRate, AUDIO_S16SYS, 2, def.bufferFrames, nullptr,
                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        // The audio subsystem stays up: quitting it waits for SDL's device watch thread (ALSA's
        // sleeps 100 ms between looks), a stall before the first frame on a machine with no
        // sound card. Nothing plays through it, and the process's end takes it down.
        log::Warn("audio: no sound device (", sdl->GetError(), "), playing silently");
        return;
    }
    sdl_ = sdl;
    mix_ = mix;
    // Reads back what was really opened; clips are converted to these values, not to those in def.
    mix_->QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_);
    sounds::SetOutputRate(deviceRate_);
    int count = std::clamp(def.channels, 1, kMaxSounds);
    // Sized by what the mixer returns, so an index in channels_ is also a mixer channel number.
    channels_.resize(size_t(mix_->AllocateChannels(count)));
    open_ = true;
    g_deviceTaken = true;
    log::Info("audio: ", sdl->GetCurrentAudioDriver(), " device at ", deviceRate_, " Hz, ",
              deviceChannels_, " channels");
}

// The order matters: stop the sounds, free the chunks while the mixer is still open, close it,
// then give back the audio subsystem and the process-wide claim.
SdlMixerAudio::~SdlMixerAudio() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    clips_.clear();  // frees the chunks before the device goes
    mix_->CloseAudio();
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceTaken = false;
}

// Only an invalid clip gets a null id. With a closed device, an empty clip or a failed conversion
// the entry is still kept, without a chunk, and Start then refuses to play it.
AudioClipId SdlMixerAudio::LoadClip(const AudioClip& clip) {
    if (std::string why = ValidateClip(clip); !why.empty()) {
        log::Error("audio: cannot load ", why);
        return {};
    }
    auto entry = std::make_unique<Clip>();
    entry->peak = PeakLevel(clip);
    if (open_ && !clip.samples.empty()) {
        // SDL's stream converts format, channel count and rate in one pass. It is fed a slice
        // at a time: given the music whole it would hold it converted twice over on its own.
        SDL_AudioStream* stream =
            sdl_->NewAudioStream(AUDIO_F32SYS, uint8_t(clip.channels), clip.sampleRate,
                                 deviceFormat_, uint8_t(deviceChannels_), deviceRate_);
        bool ok = stream != nullptr;
        if (ok) {
            const size_t frameBytes =
                size_t(SDL_AUDIO_BITSIZE(deviceFormat_) / 8) * size_t(deviceChannels_);
            // An estimate with 64 spare frames, to avoid regrowing: 22050 frames at 22050 Hz for a
            // 44100 Hz 16-bit stereo device reserve 44164 frames of 4 bytes, 176656 bytes.
            entry->pcm.reserve(
                size_t(double(clip.FrameCount()) * deviceRate_ / clip.sampleRate + 64) *
                frameBytes);
            constexpr size_t kSlice = 16384;  // values per put
            // Moves whatever the stream has ready to the end of pcm, then trims to the bytes
            // really delivered. Having nothing ready is a success; only a failed read returns
            // false.
            auto drain = [&] {
                const int available = sdl_->AudioStreamAvailable(stream);
                if (available <= 0) return true;
                const size_t at = entry->pcm.size();
                entry->pcm.resize(at + size_t(available));
                const int got = sdl_->AudioStreamGet(stream, entry->pcm.data() + at, available);
                entry->pcm.resize(at + size_t(std::max(got, 0)));
                return got >= 0;
            };
            // The slice size is even, so a slice of a stereo clip ends on a whole frame, as the
            // stream requires.
            for (size_t at = 0; ok && at < clip.samples.size(); at += kSlice) {
                const size_t n = std::min(kSlice, clip.samples.size() - at);
                ok = sdl_->AudioStreamPut(stream, clip.samples.data() + at,
                                          int(n * sizeof(float))) == 0 &&
                     drain();
            }
            // The converter holds back some samples until it is flushed; without this and the last
            // drain the clip's end would be cut off.
            ok = ok && sdl_->AudioStreamFlush(stream) == 0 && drain();
        }
        if (stream) sdl_->FreeAudioStream(stream);
        // Called once pcm has its final size, since the chunk keeps this pointer. A null pointer
        // makes Hand log the failure.
        Hand(*entry, ok ? entry->pcm.data() : nullptr, entry->pcm.size(), clip.name);
    }
    return Keep(std::move(entry));
}

void SdlMixerAudio::Hand(Clip& entry, uint8_t* bytes, size_t size, const std::string& name) {
    if (bytes != nullptr && size > 0) entry.chunk = mix_->QuickLoad_RAW(bytes, uint32_t(size));
    if (!entry.chunk)
        log::Error("audio: clip '", name, "': cannot convert for the device (", sdl_->GetError(),
                   "), it will not sound");
}

// Ids start at 1 because 0 marks a channel record that holds no clip.
AudioClipId SdlMixerAudio::Keep(std::unique_ptr<Clip> entry) {
    uint32_t id = nextClip_++;
    clips_[id] = std::move(entry);
    return AudioClipId{id};
}

void MonoToStereoInt16InPlace(std::vector<float>& samples) {
    unsigned char* const bytes = reinterpret_cast<unsigned char*>(samples.data());
    // Both halves are computed before the copy overwrites the float they come from, and sample i
    // touches only bytes 4i to 4i + 3, so later samples are still intact when they are read.
    for (size_t i = 0; i < samples.size(); ++i) {
        const int16_t frame[2] = {SampleToInt16(samples[i]), SampleToInt16(samples[i])};
        static_assert(sizeof frame == sizeof(float));
        std::memcpy(bytes + i * sizeof(float), frame, sizeof frame);
    }
}

// The in-place route needs one float per output frame, hence mono input, 16-bit stereo output and
// equal rates: 1000 samples become 1000 frames in the same 4000 bytes. On this route the caller's
// clip is left without samples.
AudioClipId SdlMixerAudio::TakeClip(AudioClip& clip) {
    if (!open_ || clip.channels != 1 || clip.sampleRate != deviceRate_ || deviceChannels_ != 2 ||
        deviceFormat_ != AUDIO_S16SYS || clip.samples.empty() || !ValidateClip(clip).empty()) {
        return AudioBackend::TakeClip(clip);
    }
    auto entry = std::make_unique<Clip>();
    // Must come before the rewrite, after which the memory no longer holds float samples.
    entry->peak = PeakLevel(clip);
    entry->taken = std::move(clip.samples);
    clip.samples.clear();
    MonoToStereoInt16InPlace(entry->taken);
    Hand(*entry, reinterpret_cast<uint8_t*>(entry->taken.data()),
         entry->taken.size() * sizeof(float), clip.name);
    return Keep(std::move(entry));
}

// Channels that last played the clip are halted and their records cleared before the erase frees
// the chunk, so no record names a missing clip. An unknown id does nothing.
void SdlMixerAudio::UnloadClip(AudioClipId clip) {
    auto found = clips_.find(clip.value);
    if (found == clips_.end()) return;
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].clip != clip.value) continue;
        mix_->HaltChannel(int(ch));
        channels_[ch] = Channel{};
    }
    clips_.erase(found);
}

bool SdlMixerAudio::IsClipLoaded(AudioClipId clip) const {
    return clips_.contains(clip.value);
}

// Takes the lowest idle channel, otherwise doubles the count up to kMaxSounds, for example from 16
// to 32, and returns the first new one. Returns -1 at the limit or when the mixer adds none.
int SdlMixerAudio::FindFreeChannel() {
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (!mix_->Playing(int(ch))) return int(ch);
    if (channels_.size() >= size_t(kMaxSounds)) return -1;
    int first = int(channels_.size());
    int grown = std::min(first * 2, kMaxSounds);
    channels_.resize(size_t(mix_->AllocateChannels(grown)));
    return first < int(channels_.size()) ? first : -1;
}

float SdlMixerAudio::PeakOf(uint32_t clip) const {
    auto found = clips_.find(clip);
    return found == clips_.end() ? 0.0f : found->second->peak;
}

float SdlMixerAudio::LevelWithout(int except) const {
    float level = 0.0f;
    for (size_t c = 0; c < channels_.size(); ++c)
        if (int(c) != except && channels_[c].clip != 0 && mix_->Playing(int(c)))
            level += PeakOf(channels_[c].clip) * channels_[c].volume;
    return level;
}

// The mixer takes whole steps from 0 to 128: a sound at 0.5 under a listener volume of 0.5 is set
// to 32.
void SdlMixerAudio::ApplyVolume(int channel) {
    float v = channels_[size_t(channel)].volume * listenerVolume_;
    mix_->Volume(channel, int(std::lround(v * MIX_MAX_VOLUME)));
}

// Returns the channel used, or -1 if nothing sounds. A null voice means a one-shot, and only those
// go through the cap; loops is 0 to play once and -1 to repeat until stopped.
int SdlMixerAudio::Start(AudioClipId clip, float volume, int loops, VoiceId voice) {
    auto found = clips_.find(clip.value);
    if (!open_ || found == clips_.end() || !found->second->chunk) return -1;
    const double now = double(sdl_->GetTicks64()) / 1000.0;
    if (voice.IsNull()) {
        // Counts the one-shots of this clip still sounding and finds the one started last; voices
        // playing the same clip are ignored.
        int latest = -1, same = 0;
        for (size_t c = 0; c < channels_.size(); ++c) {
            const Channel& k = channels_[c];
            if (k.clip != clip.value || !k.voice.IsNull() || !mix_->Playing(int(c))) continue;
            ++same;
            if (latest < 0 || k.started >= channels_[size_t(latest)].started) latest = int(c);
        }
        const double since = latest >= 0 ? now - channels_[size_t(latest)].started : 0.0;
        switch (DecideOneShot(oneShotCap, same, since)) {
            // A merge starts nothing new: it raises the latest copy as far as the ceiling allows.
            // That copy is left out of the level so it is not counted twice, and the outer max
            // keeps a merge from making it quieter.
            case OneShotFate::Merge: {
                Channel& k = channels_[size_t(latest)];
                const float louder = std::max(k.volume, ClampVolume(volume));
                k.volume = std::max(k.volume, FitUnderCeiling(mixCeiling, LevelWithout(latest),
                                                              found->second->peak, louder));
                ApplyVolume(latest);
                return latest;
            }
            case OneShotFate::Drop:
                return -1;
            case OneShotFate::Play:
                break;
        }
    }
    int ch = FindFreeChannel();
    if (ch < 0) {
        log::Debug("audio: all ", kMaxSounds, " channels busy, a sound was dropped");
        return -1;
    }
    const float fitted =
        FitUnderCeiling(mixCeiling, LevelWithout(ch), found->second->peak, ClampVolume(volume));
    // The record comes first because ApplyVolume reads the volume from it.
    channels_[size_t(ch)] = Channel{clip.value, voice, fitted, now};
    ApplyVolume(ch);  // before it starts, so no sample goes out at the old volume
    if (mix_->PlayChannelTimed(ch, found->second->chunk, loops, -1) < 0) {
        log::Warn("audio: cannot play a sound (", sdl_->GetError(), ")");
        // Clears the record so that the failed sound's voice id is not left on the channel.
        channels_[size_t(ch)] = Channel{};
        return -1;
    }
    return ch;
}

void SdlMixerAudio::PlayOneShot(AudioClipId clip, float volume) {
    Start(clip, volume, 0, VoiceId{});
}

// The number is used up only when the sound starts, so a failed call returns a null id and the
// next voice gets the same number.
VoiceId SdlMixerAudio::PlayVoice(AudioClipId clip, const VoiceDef& def) {
    VoiceId voice{nextVoice_};
    if (Start(clip, def.volume, def.loop ? -1 : 0, voice) < 0) return {};
    ++nextVoice_;
    return voice;
}

// A finished voice's id stays in its record until the channel is reused, hence the Playing check.
// Null is rejected first because it would match one-shots and empty records.
int SdlMixerAudio::ChannelOf(VoiceId voice) const {
    if (voice.IsNull()) return -1;
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].voice == voice) return mix_->Playing(int(ch)) ? int(ch) : -1;
    return -1;
}

void SdlMixerAudio::StopVoice(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) {
        mix_->HaltChannel(ch);
        channels_[size_t(ch)] = Channel{};
    }
}

// A voice that has ended is ignored. The max with the current volume matters when the mix is
// already over the ceiling: a request to go up then leaves the volume where it is.
void SdlMixerAudio::SetVoiceVolume(VoiceId voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) {
        Channel& k = channels_[size_t(ch)];
        const float wanted = ClampVolume(volume);
        // Turning down always works; turning up only as far as the ceiling allows.
        k.volume = wanted <= k.volume
                       ? wanted
                       : std::max(k.volume, FitUnderCeiling(mixCeiling, LevelWithout(ch),
                                                            PeakOf(k.clip), wanted));
        ApplyVolume(ch);
    }
}

bool SdlMixerAudio::IsVoicePlaying(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

// The value is stored even with no device, so the getter still reports it; otherwise each channel
// is set again from its own recorded volume.
void SdlMixerAudio::SetListenerVolume(float volume) {
    listenerVolume_ = ClampVolume(volume);
    if (!open_) return;
    for (size_t ch = 0; ch < channels_.size(); ++ch) ApplyVolume(int(ch));
}

void SdlMixerAudio::Update(float) {}  // the device keeps its own time

// Channel -1 asks the mixer how many channels are playing in total.
int SdlMixerAudio::PlayingCount() const {
    return open_ ? mix_->Playing(-1) : 0;
}

}  // namespace dd
