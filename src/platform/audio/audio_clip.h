#pragma once
// A sound as plain data: interleaved float samples at one sample rate, mono or stereo.
// Clips are made from samples (float or int16), read from WAV files (wav_file.h) or synthesised
// (synth.h). A clip knows nothing about playback; a backend takes a copy (audio_backend.h).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/realise_once.h"

namespace dd {

struct AudioClip {
    std::string name;            // the asset name, used in logs and by the silent backend's record
    int sampleRate = 44100;      // frames per second, > 0
    int channels = 1;            // 1 mono, 2 stereo (frames interleaved left, right)
    std::vector<float> samples;  // channels × frames values, nominally in [-1, 1]
    // How to make the clip on first use, or empty: Realise() runs it once (it fills the fields
    // above) and forgets it. Synthesised sounds come this way, so that a run pays only for the
    // sounds it plays, and a start pays for none.
    std::function<void(AudioClip&)> make = nullptr;
    // Or, for a clip too long to make in one frame, a slice of the work per call, true once the
    // clip is whole (the music): RealiseSome runs one slice, Realise the rest at once.
    std::function<bool(AudioClip&)> makeInSteps = nullptr;
    // For a clip made in steps too large to hold twice (the music), a fresh copy of makeInSteps:
    // once a device has its own copy of the samples, the AudioService drops them here and puts
    // this back in makeInSteps, so that another backend can still have them made.
    std::function<bool(AudioClip&)> remakeInSteps = nullptr;

    // Makes the clip now if it is still to be made; the backends' LoadClip gets realised clips.
    void Realise() {
        while (!RealiseSome()) {
        }
    }
    // One slice of a clip made in steps; true when the clip is ready to play.
    // A step sets the clip's fields, never the clip whole (it runs inside makeInSteps).
    bool RealiseSome() {
        if (!makeInSteps) {
            RealiseOnce(make, *this);
            return true;
        }
        if (!makeInSteps(*this)) return false;
        makeInSteps = nullptr;
        return true;
    }

    int FrameCount() const { return channels > 0 ? int(samples.size()) / channels : 0; }
    float DurationSeconds() const {
        return sampleRate > 0 ? float(FrameCount()) / float(sampleRate) : 0.0f;
    }
};

// Why the clip cannot be played ("clip 'win': channels is 3, must be 1 or 2"), or "" when it can.
// An empty clip (no samples) is valid and plays as nothing.
std::string ValidateClip(const AudioClip& clip);

// Builds a clip from interleaved int16 samples, mapping -32768..32767 to -1..32767/32768.
AudioClip ClipFromInt16(std::string name, int sampleRate, int channels,
                        std::span<const int16_t> samples);

// The clip's samples as int16, rounded and clamped; the inverse of ClipFromInt16 (exact for
// samples that came from int16).
std::vector<int16_t> ToInt16(const AudioClip& clip);
// One sample so; NaN becomes silence.
int16_t SampleToInt16(float sample);

// Largest absolute sample value; 0 for an empty clip.
float PeakLevel(const AudioClip& clip);

}  // namespace dd
