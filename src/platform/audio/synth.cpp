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

}  // namespace

float EnvelopeLevel(const Envelope& e, float length, float t) {
    if (t < 0.0f) return 0.0f;
    if (t < length) return HeldLevel(e, t);
    float r = t - length;
    if (r >= e.release) return 0.0f;
    return EaseOut(HeldLevel(e, length), 0.0f, r / e.release);
}

float ToneEnd(const Tone& tone) {
    return tone.start + std::max(tone.length, 0.0f) + std::max(tone.envelope.release, 0.0f);
}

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
    const float duty = std::clamp(tone.duty, 0.01f, 0.99f);
    uint32_t noiseState = tone.seed ? tone.seed : 1u;
    float filtered = 0.0f;
    double phase = 0.0;  // in periods; double keeps long tones in tune

    for (size_t i = first; i < end; ++i) {
        const float t = float(i - first) / rate;
        const float hz = f0 * std::pow(ratio, t / span);
        float v = 0.0f;
        const float p = float(phase - std::floor(phase));
        switch (tone.wave) {
            case Wave::Sine:
                v = std::sin(2.0f * std::numbers::pi_v<float> * p);
                break;
            case Wave::Triangle:
                v = 1.0f - 4.0f * std::fabs(p - 0.5f);
                break;
            case Wave::Square:
                v = p < duty ? 1.0f : -1.0f;
                break;
            case Wave::Noise: {
                float white = float(XorShift(noiseState)) / 2147483648.0f - 1.0f;
                // One-pole low-pass; the gain makes up for the energy it removes, so the
                // cutoff changes the colour more than the loudness.
                float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * hz / rate);
                filtered += a * (white - filtered);
                v = filtered * std::sqrt((2.0f - a) / a);
                break;
            }
        }
        buffer[i] += tone.gain * EnvelopeLevel(tone.envelope, tone.length, t) * v;
        phase += double(hz) / double(rate);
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
