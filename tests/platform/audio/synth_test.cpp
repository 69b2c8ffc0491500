#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/builtin_sounds.h"
#include "platform/audio/music.h"

namespace dd {
namespace {

using synth::Envelope;
using synth::Tone;
using synth::Wave;

// Upward zero crossings of samples [from, to): about the number of periods.
int RisingCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    // Counts a step from below zero to zero or above, so a sample of exactly 0 ends the rise and
    // is not counted twice. Starting at from + 1 keeps s[i - 1] inside the window.
    for (size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return n;
}

TEST(Synth, EnvelopeRisesHoldsAndFades) {
    const Envelope e{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
    struct Case {
        float length, t, level;
    };
    // Decay and release ease out quadratically: at half time a quarter of the drop is left, so 0.5
    // + 0.5 × 0.25 = 0.625 in the decay and 0.5 × 0.25 = 0.125 in the release.
    const Case cases[] = {
        {1.0f, -0.01f, 0.0f},   {1.0f, 0.05f, 0.5f},  {1.0f, 0.1f, 1.0f},
        {1.0f, 0.15f, 0.625f},  // halfway down the eased decay
        {1.0f, 0.5f, 0.5f},     {1.0f, 1.1f, 0.125f}, {1.0f, 1.2f, 0.0f},
        {0.05f, 0.05f, 0.5f},  // released mid-attack: fades from the level it reached
        {0.05f, 0.15f, 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(synth::EnvelopeLevel(e, c.length, c.t), c.level, 1e-5f)
            << "length " << c.length << " t " << c.t;
}

TEST(Synth, PitchFollowsTheGlide) {
    const int rate = 8000;
    // With no attack or release the level stays at 1 and adds no tail, so one second renders
    // exactly rate frames.
    const Envelope flat{.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f};
    Tone steady{.length = 1.0f, .startHz = 440.0f, .endHz = 440.0f, .envelope = flat};
    AudioClip a = synth::Render("a", std::span(&steady, 1), rate, 1.0f);
    ASSERT_EQ(a.FrameCount(), rate);
    EXPECT_NEAR(RisingCrossings(a.samples, 0, size_t(rate)), 440, 1);

    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square}) {
        Tone glide{
            .wave = wave, .length = 1.0f, .startHz = 100.0f, .endHz = 400.0f, .envelope = flat};
        AudioClip g = synth::Render("g", std::span(&glide, 1), rate, 1.0f);
        // Exponential glide: 100 Hz × 4^t, so the first 0.2 s holds ~23 periods, the last ~70.
        EXPECT_NEAR(RisingCrossings(g.samples, 0, 1600), 23, 2) << int(wave);
        // Periods are the integral of the frequency: 100 × (4 - 4^0.8) / ln 4 ≈ 70 from 0.8 s to 1
        // s.
        EXPECT_NEAR(RisingCrossings(g.samples, 6400, 8000), 70, 2) << int(wave);
    }
}

TEST(Synth, RenderMixesNormalisesAndRepeats) {
    const Tone tones[] = {
        {.wave = Wave::Noise, .length = 0.05f, .startHz = 3000.0f, .endHz = 500.0f, .seed = 3},
        {.start = 0.1f, .length = 0.05f, .gain = 2.0f},
    };
    AudioClip clip = synth::Render("mix", tones, 10000, 0.7f);
    EXPECT_EQ(clip.FrameCount(), int(std::ceil(synth::ToneEnd(tones[1]) * 10000)));
    EXPECT_NEAR(PeakLevel(clip), 0.7f, 1e-6f);
    // Exact equality: noise has to come from the seed alone, not from state left by an earlier
    // render.
    EXPECT_EQ(clip.samples, synth::Render("mix", tones, 10000, 0.7f).samples);

    Tone other = tones[0];
    other.seed = 4;
    EXPECT_NE(synth::Render("n", std::span(&other, 1), 10000, 0.7f).samples,
              synth::Render("n", std::span(tones, 1), 10000, 0.7f).samples);

    // A peak of zero cannot be scaled up to 0.7; the clip must keep its frames and stay silent.
    Tone mute{.gain = 0.0f};
    AudioClip silent = synth::Render("quiet", std::span(&mute, 1), 10000, 0.7f);
    EXPECT_GT(silent.FrameCount(), 0);
    EXPECT_EQ(PeakLevel(silent), 0.0f);
}

TEST(BuiltInSounds, AreAudibleUnclippedAndOfSensibleLength) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{"win", 0.6f, 2.0f},   {"ball", 0.04f, 0.25f}, {"hit", 0.01f, 0.12f},
                          {"dig", 0.06f, 0.25f}, {"fail", 0.5f, 1.2f},   {"tap", 0.03f, 0.1f}};
    ASSERT_EQ(sounds::BuiltInSoundNames().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sounds::BuiltInSoundNames()[i], c.name);
        std::optional<AudioClip> clip = sounds::MakeBuiltInSound(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(ValidateClip(*clip), "");
        EXPECT_EQ(clip->sampleRate, sounds::kSoundRate);
        EXPECT_GE(clip->DurationSeconds(), c.minSeconds);
        EXPECT_LE(clip->DurationSeconds(), c.maxSeconds);
        EXPECT_GT(PeakLevel(*clip), 0.3f);
        EXPECT_LT(PeakLevel(*clip), 0.95f);
        // Starting and stopping at rest, so they do not click.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.02f);
        EXPECT_LT(std::fabs(clip->samples.back()), 0.02f);
        // Centred: a DC offset would thump when the sound starts and stops.
        double sum = 0;
        for (float s : clip->samples) sum += s;
        EXPECT_LT(std::fabs(sum / double(clip->samples.size())), 0.02);
    }
    EXPECT_FALSE(sounds::MakeBuiltInSound("organ"));
}

// The music: about a minute, under its peak, made in slices the same as at once, and a seamless
// loop: the step from its last sample back to its first is no bigger than steps inside it.
TEST(Music, IsAMinuteLongLoopsSeamlesslyAndMakesTheSameInSlices) {
    constexpr int kRate = 8000;  // enough to show the shape, quick to make under sanitizers
    AudioClip whole = music::MakeMusic(kRate);
    EXPECT_EQ(whole.name, "music");
    EXPECT_EQ(ValidateClip(whole), "");
    EXPECT_NEAR(whole.DurationSeconds(), 57.6f, 0.01f);
    EXPECT_NEAR(PeakLevel(whole), music::kMusicPeak, 1e-4f);

    float largestStep = 0;
    double sum = 0;
    for (size_t i = 1; i < whole.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(whole.samples[i] - whole.samples[i - 1]));
        sum += whole.samples[i];
    }
    EXPECT_LE(std::fabs(whole.samples.front() - whole.samples.back()), largestStep);
    EXPECT_LT(std::fabs(sum / double(whole.samples.size())), 0.02);
    // No second of it is silent: the tune carries on over the whole loop.
    for (int second = 0; second + 1 < int(whole.DurationSeconds()); ++second) {
        float loudest = 0;
        for (int i = second * kRate; i < (second + 1) * kRate; ++i)
            loudest = std::max(loudest, std::fabs(whole.samples[size_t(i)]));
        EXPECT_GT(loudest, 0.1f) << "second " << second;
    }

    music::MusicMaker maker(kRate);
    int steps = 1;
    while (!maker.Step(20000)) ++steps;
    EXPECT_GT(steps, 10);
    EXPECT_EQ(maker.Take().samples, whole.samples);
}

}  // namespace
}  // namespace dd
