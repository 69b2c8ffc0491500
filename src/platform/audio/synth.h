#pragma once
// A small tone generator for the game's sounds: waves with pitch glides, shaped by envelopes, mixed
// into a mono clip. Everything is deterministic (noise has its own seeded generator, never the
// engine's shared one), so the same tones give the same samples on every run.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dd::synth {

enum class Wave {
    Sine,
    Triangle,
    Square,  // not band-limited: keep it low and quiet, or it buzzes
    Noise,   // white noise through a low-pass filter whose cutoff follows the pitch
};

// Attack, decay, sustain, release. Times in seconds, levels 0..1. Decay and release fall along a
// quadratic ease-out, which sounds close to a natural exponential fade.
struct Envelope {
    float attack = 0.005f;  // 0 up to 1
    float decay = 0.05f;    // 1 down to sustain
    float sustain = 0.6f;   // held until the note's length is up
    float release = 0.08f;  // from wherever it is down to 0, after the note's length
};

// The envelope's level `t` seconds into a note held for `length` seconds; 0 before the note and
// after its release. A note shorter than attack + decay is released from the level it reached.
float EnvelopeLevel(const Envelope& envelope, float length, float t);

struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;      // seconds from the start of the clip
    float length = 0.1f;     // seconds held; the release follows
    float startHz = 440.0f;  // pitch glides exponentially from startHz to endHz over the whole
    float endHz = 440.0f;    // tone (length + release); equal values hold the pitch
    float gain = 0.5f;       // peak amplitude before the clip is normalised
    Envelope envelope{};
    float duty = 0.5f;  // Square: the fraction of each period spent high
    uint32_t seed = 1;  // Noise: picks the pattern
};

// Seconds from the clip's start until the tone has died away.
float ToneEnd(const Tone& tone);

// Adds the tone into a mono buffer at `sampleRate`, growing the buffer to hold it.
void AddTone(std::vector<float>& buffer, int sampleRate, const Tone& tone);

// Mixes the tones into a mono clip that ends with the last tone, then scales it so its loudest
// sample is `peak` (0..1). A silent mix stays silent.
AudioClip Render(std::string name, std::span<const Tone> tones, int sampleRate, float peak);

}  // namespace dd::synth
