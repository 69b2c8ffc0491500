#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dd::synth {
namespace {

float EaseOut(float from, float to, float x) {
    float k = (1.0f - x) * (1.0f - x);
    return to + (from - to) * k;
}

// Level while the note is held, ignoring release.
float HeldLevel(const Envelope& e, float t) {
    if (t < e.attack) return t / e.attack;
    float d = t - e.attack;
    if (d < e.decay) return EaseOut(1.0f, e.sustain, d / e.decay);
    return e.sustain;
}

uint32_t XorShift(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Level(const Envelope& e, float length, float t) {
    if (t < 0.0f) return 0.0f;
    if (t < length) return HeldLevel(e, t);
    float r = t - length;
    if (r >= e.release) return 0.0f;
    return EaseOut(HeldLevel(e, length), 0.0f, r / e.release);
}
}  // namespace

float EnvelopeLevel(const Envelope& e, float length, float t) {
    return Level(e, length, t);
}

float ToneEnd(const Tone& tone) {
    return tone.start + std::max(tone.length, 0.0f) + std::max(tone.envelope.release, 0.0f);
}

namespace {

// One wave's samples, added into out[0..count): the pitch glides by a constant factor per
// sample and the envelope follows the clock. The wave is a template argument so the loop
// carries no switch.
template <Wave kWave>
void AddWave(float* out, size_t count, float rate, const Tone& tone, double pitch, double glide) {
    const float duty = std::clamp(tone.duty, 0.01f, 0.99f);
    const float invRate = 1.0f / rate;
    uint32_t noiseState = tone.seed ? tone.seed : 1u;
    float filtered = 0.0f;
    double phase = 0.0;  // in periods, kept in [0, 1); double keeps long tones in tune
    // The envelope is exact at the ends of short blocks and straight between them: a block
    // lasts well under a millisecond, far below what an ear can tell from the curve.
    constexpr size_t kBlock = 32;
    for (size_t b = 0; b < count; b += kBlock) {
        const size_t n = std::min(kBlock, count - b);
        const float from = Level(tone.envelope, tone.length, float(b) * invRate);
        const float to = Level(tone.envelope, tone.length, float(b + n) * invRate);
        const float step = (to - from) / float(n);
        for (size_t j = 0; j < n; ++j, pitch *= glide) {
            const float p = float(phase);
            float v;
            if constexpr (kWave == Wave::Sine) {
                v = std::sin(2.0f * std::numbers::pi_v<float> * p);
            } else if constexpr (kWave == Wave::Triangle) {
                v = 1.0f - 4.0f * std::fabs(p - 0.5f);
            } else if constexpr (kWave == Wave::Square) {
                v = p < duty ? 1.0f : -1.0f;
            } else {
                float white = float(XorShift(noiseState)) / 2147483648.0f - 1.0f;
                // One-pole low-pass; the gain makes up for the energy it removes, so the cutoff
                // changes the colour more than the loudness.
                float a =
                    1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * float(pitch) * invRate);
                filtered += a * (white - filtered);
                v = filtered * std::sqrt((2.0f - a) / a);
            }
            out[b + j] += tone.gain * (from + step * float(j)) * v;
            phase += pitch * double(invRate);
            if (phase >= 1.0) phase -= std::floor(phase);
        }
    }
}

}  // namespace

void AddTone(std::vector<float>& buffer, int sampleRate, const Tone& tone) {
    if (sampleRate <= 0) return;
    const float rate = float(sampleRate);
    const size_t first = size_t(std::lround(std::max(tone.start, 0.0f) * rate));
    const size_t end = size_t(std::ceil(ToneEnd(tone) * rate));
    if (end <= first) return;
    if (buffer.size() < end) buffer.resize(end, 0.0f);

    const float span = ToneEnd(tone) - tone.start;
    const float f0 = std::max(tone.startHz, 1.0f);
    const float ratio = std::max(tone.endHz, 1.0f) / f0;
    // The glide is exponential: each sample's pitch is the last one's times a constant (a pow
    // per sample made start-up slow).
    const double glide = std::pow(double(ratio), 1.0 / (double(span) * double(rate)));
    float* out = buffer.data() + first;
    const size_t count = end - first;
    switch (tone.wave) {
        case Wave::Sine:
            return AddWave<Wave::Sine>(out, count, rate, tone, f0, glide);
        case Wave::Triangle:
            return AddWave<Wave::Triangle>(out, count, rate, tone, f0, glide);
        case Wave::Square:
            return AddWave<Wave::Square>(out, count, rate, tone, f0, glide);
        case Wave::Noise:
            return AddWave<Wave::Noise>(out, count, rate, tone, f0, glide);
    }
}

AudioClip Render(std::string name, std::span<const Tone> tones, int sampleRate, float peak) {
    AudioClip clip{std::move(name), sampleRate, 1, {}};
    for (const Tone& tone : tones) AddTone(clip.samples, sampleRate, tone);
    float loudest = PeakLevel(clip);
    if (loudest > 0.0f) {
        float scale = std::clamp(peak, 0.0f, 1.0f) / loudest;
        for (float& s : clip.samples) s *= scale;
    }
    return clip;
}

}  // namespace dd::synth
