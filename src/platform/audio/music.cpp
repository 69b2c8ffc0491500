/*
 * Composes the tune as a list of synth tones, then renders that list into one looping clip. Score
 * goes through the bars in order; the drum, bass, pluck and melody writers append tones at
 * absolute times, and the list is then sorted by start. MusicMaker holds the sorted score and
 * mixes it tone by tone into one buffer across calls of Step, after which Take folds the overhang
 * onto the start and scales the result. The melody's random state and last pitch carry over from
 * bar to bar, so changing the order of bars or of draws changes the tune.
 */
#include "platform/audio/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace dd::music {
namespace {

using synth::Envelope;
using synth::Tone;
using synth::Wave;

// A beat lasts 60 / kMusicBpm seconds and holds two eighths: at 100 beats a minute an eighth is
// 0.3 s and a bar of eight is 2.4 s.
constexpr float kEighth = 30.0f / kMusicBpm;  // seconds

// Equal temperament around note 69 at 440 Hz: twelve semitones double the frequency, so 81 gives
// 880 Hz.
float Hz(int midi) {
    return 440.0f * std::exp2(float(midi - 69) / 12.0f);
}

struct Chord {
    int root;  // the bass note, MIDI
    bool minor;
};

// Three sections of eight bars: A, B, A again; the last G leads back to the first C, so the loop
// closes on a cadence.
constexpr std::array<Chord, 8> kSectionA = {{{48, false},
                                             {45, true},
                                             {41, false},
                                             {43, false},
                                             {48, false},
                                             {40, true},
                                             {41, false},
                                             {43, false}}};
constexpr std::array<Chord, 8> kSectionB = {{{45, true},
                                             {41, false},
                                             {48, false},
                                             {43, false},
                                             {45, true},
                                             {41, false},
                                             {38, true},
                                             {43, false}}};

// Bars 8 to 15 take section B; bars 0 to 7 and 16 to 23 take section A.
Chord ChordOfBar(int bar) {
    const int inSection = bar % 8;
    return (bar / 8) == 1 ? kSectionB[size_t(inSection)] : kSectionA[size_t(inSection)];
}

// The chord's tones from its root upwards: root, third, fifth, octave.
std::array<int, 4> Voicing(Chord c, int octaveRoot) {
    // A major chord on 60 gives 60, 64, 67, 72; a minor one lowers only the third, to 63.
    return {octaveRoot, octaveRoot + (c.minor ? 3 : 4), octaveRoot + 7, octaveRoot + 12};
}

// The root moved into [low, low + 12).
int RootIn(Chord c, int low) {
    // Moves by whole octaves, so the note name is kept: 43 with low 60 goes to 55, then 67.
    int r = c.root;
    while (r < low) r += 12;
    while (r >= low + 12) r -= 12;
    return r;
}

void Add(std::vector<Tone>& out, Wave wave, float start, float length, float fromHz, float toHz,
         float gain, Envelope env, uint32_t seed = 1) {
    out.push_back(Tone{.wave = wave,
                       .start = start,
                       .length = length,
                       .startHz = fromHz,
                       .endHz = toHz,
                       .gain = gain,
                       .envelope = env,
                       .seed = seed});
}

// Kick on the first and third beats, snare noise on the second and fourth, and a shaker on the
// eighth after each beat. The snare's seed changes per bar and the shaker's per beat, so the noise
// varies yet comes out the same on every run.
void Drums(std::vector<Tone>& out, float bar0, int bar) {
    const Envelope kick{.attack = 0.002f, .decay = 0.03f, .sustain = 0.6f, .release = 0.12f};
    const Envelope snare{.attack = 0.001f, .decay = 0.02f, .sustain = 0.4f, .release = 0.09f};
    const Envelope shaker{.attack = 0.004f, .decay = 0.01f, .sustain = 0.5f, .release = 0.04f};
    for (int beat = 0; beat < 4; ++beat) {
        const float t = bar0 + float(beat) * 2 * kEighth;
        if (beat % 2 == 0)
            Add(out, Wave::Sine, t, 0.04f, 140.0f, 45.0f, 0.45f, kick);
        else
            Add(out, Wave::Noise, t, 0.02f, 2600.0f, 1800.0f, 0.14f, snare, 31u + uint32_t(bar));
        const float gain = beat % 2 == 1 ? 0.07f : 0.05f;
        Add(out, Wave::Noise, t + kEighth, 0.01f, 7000.0f, 6000.0f, gain, shaker,
            101u + uint32_t(bar * 4 + beat));
    }
}

// The root sounds for three eighths and again, shorter, on the fourth; the fifth above it then
// fills three more. Nothing starts on the last eighth, which leaves room before the next bar.
void Bass(std::vector<Tone>& out, float bar0, Chord c) {
    const Envelope env{.attack = 0.006f, .decay = 0.12f, .sustain = 0.55f, .release = 0.12f};
    const int root = RootIn(c, 36);
    Add(out, Wave::Triangle, bar0, 3 * kEighth, Hz(root), Hz(root), 0.42f, env);
    Add(out, Wave::Triangle, bar0 + 3 * kEighth, kEighth * 0.8f, Hz(root), Hz(root), 0.3f, env);
    Add(out, Wave::Triangle, bar0 + 4 * kEighth, 3 * kEighth, Hz(root + 7), Hz(root + 7), 0.36f,
        env);
}

void Plucks(std::vector<Tone>& out, float bar0, Chord c) {
    const Envelope env{.attack = 0.004f, .decay = 0.1f, .sustain = 0.25f, .release = 0.12f};
    const std::array<int, 4> v = Voicing(c, RootIn(c, 60));
    // Indices into the voicing, one per eighth: for C major they play 60, 67, 64, 67, 72, 67, 64,
    // 67.
    constexpr int kPattern[8] = {0, 2, 1, 2, 3, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
        const float hz = Hz(v[size_t(kPattern[e])]);
        Add(out, Wave::Triangle, bar0 + float(e) * kEighth, 0.1f, hz, hz, e % 2 ? 0.1f : 0.14f,
            env);
    }
}

// A repeatable walk: the same seed gives the same melody.
struct Walk {
    uint32_t state;
    int Next(int n) {
        // The unsigned arithmetic wraps by definition, so the sequence is the same on every
        // platform. Next uses the upper half of the state because the low bits of such a generator
        // repeat after short periods.
        state = state * 1664525u + 1013904223u;
        return int((state >> 16) % uint32_t(n));
    }
};

// C major, MIDI, over the melody's range.
constexpr std::array<int, 11> kScale = {67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84};

// Tries root, third and fifth in three octaves, from low to high, and skips notes outside the
// melody's range. Only a strictly smaller gap replaces the best, so a tie goes to the lower note:
// for C major around 74, both 72 and 76 are two away and 72 wins.
int NearestChordTone(Chord c, int around) {
    const std::array<int, 4> low = Voicing(c, RootIn(c, 60));
    int best = around, bestGap = 99;
    for (int octave = 0; octave <= 24; octave += 12) {
        for (int k = 0; k < 3; ++k) {
            const int n = low[size_t(k)] + octave;
            if (n < kScale.front() || n > kScale.back()) continue;
            if (std::abs(n - around) < bestGap) {
                best = n;
                bestGap = std::abs(n - around);
            }
        }
    }
    return best;
}

size_t ScaleIndex(int midi) {
    size_t best = 0;
    for (size_t i = 0; i < kScale.size(); ++i)
        if (std::abs(kScale[i] - midi) < std::abs(kScale[best] - midi)) best = i;
    return best;
}

// A two-bar phrase per pair of bars: the first bar moves, the second settles on a long note.
void Melody(std::vector<Tone>& out, float bar0, int bar, Walk& walk, int& pitch) {
    static constexpr int kMoving[4][6] = {
        {2, 2, 2, 2, 0, 0}, {1, 1, 2, 1, 1, 2}, {3, 1, 2, 2, 0, 0}, {1, 1, 1, 1, 2, 2}};
    static constexpr int kSettling[2][4] = {{2, 1, 1, 4}, {2, 2, 4, 0}};
    const Chord c = ChordOfBar(bar);
    const Envelope env{.attack = 0.012f, .decay = 0.16f, .sustain = 0.5f, .release = 0.2f};
    // The draw order matters: one draw picks the rhythm, then each note takes one more. Each row's
    // lengths add up to eight eighths, and its trailing zeros end the loop early.
    const int* rhythm = bar % 2 == 0 ? kMoving[walk.Next(4)] : kSettling[walk.Next(2)];
    const int count = bar % 2 == 0 ? 6 : 4;
    int at = 0;
    for (int k = 0; k < count && rhythm[k] > 0; ++k) {
        // Notes that start on the first or fifth eighth land on a chord tone near the old pitch,
        // shifted by -2, 0 or 2 semitones; the others move along the scale. With the rhythm 3, 1,
        // 2, 2 the notes start at 0, 3, 4 and 6, so the first and third are chord tones.
        if (at % 4 == 0) {
            pitch = NearestChordTone(c, pitch + (walk.Next(3) - 1) * 2);
        } else {
            const int step = walk.Next(5) - 2;  // -2..2 scale steps
            // The clamp holds a step at the end of the scale: from 84, a step of +2 stays on 84.
            const int i = std::clamp(int(ScaleIndex(pitch)) + step, 0, int(kScale.size()) - 1);
            pitch = kScale[size_t(i)];
        }
        const float t = bar0 + float(at) * kEighth;
        // Sounding for four fifths of the slot separates repeated notes.
        const float length = float(rhythm[k]) * kEighth * 0.8f;
        const float hz = Hz(pitch);
        Add(out, Wave::Sine, t, length, hz, hz, 0.26f, env);
        Add(out, Wave::Triangle, t, length, hz, hz, 0.08f, env);
        at += rhythm[k];
    }
}

}  // namespace

float LoopSeconds() {
    return float(kMusicBars) * 8.0f * kEighth;
}

std::vector<Tone> Score() {
    std::vector<Tone> tones;
    Walk walkA{7}, walkB{19};
    int pitch = 76;
    for (int bar = 0; bar < kMusicBars; ++bar) {
        const float bar0 = float(bar) * 8.0f * kEighth;
        const Chord c = ChordOfBar(bar);
        // Section B opens with two bars of bass and plucks alone, to breathe.
        const bool breather = bar == 8 || bar == 9;
        if (!breather) Drums(tones, bar0, bar);
        Bass(tones, bar0, c);
        Plucks(tones, bar0, c);
        // Both A sections sing the same melody.
        if (bar % 16 == 0) {
            // Happens at bars 0 and 16. Both the generator and the pitch must go back, since
            // section B leaves the pitch elsewhere and each note is chosen relative to the last
            // one.
            walkA = Walk{7};
            pitch = 76;
        }
        if (!breather) Melody(tones, bar0, bar, (bar / 8) == 1 ? walkB : walkA, pitch);
    }
    // Stable, so tones that start together keep the order in which they were added and the score
    // is fully repeatable.
    std::stable_sort(tones.begin(), tones.end(),
                     [](const Tone& a, const Tone& b) { return a.start < b.start; });
    return tones;
}

MusicMaker::MusicMaker(int sampleRate) : rate_(std::max(sampleRate, 1)), score_(Score()) {
    // Leaves one second beyond the loop for ringing tails, so the buffer need not be reallocated
    // while it stays within that.
    buffer_.reserve(size_t(std::ceil((LoopSeconds() + 1.0f) * float(rate_))));
}

// The budget is checked before each tone and a tone is never split, so the last one may overshoot.
// A budget of 0 renders nothing, and returns false while tones remain.
bool MusicMaker::Step(size_t sampleBudget) {
    size_t spent = 0;
    while (next_ < score_.size() && spent < sampleBudget) {
        const Tone& tone = score_[next_++];
        synth::AddTone(buffer_, rate_, tone);
        spent += size_t((synth::ToneEnd(tone) - tone.start) * float(rate_)) + 1;
    }
    return next_ >= score_.size();
}

// Moves the buffer out but leaves next_ at the end of the score, so the samples can be taken only
// once per maker.
AudioClip MusicMaker::Take() {
    AudioClip clip{"music", rate_, 1, std::move(buffer_)};
    buffer_.clear();
    const size_t loop = size_t(std::lround(LoopSeconds() * float(rate_)));
    // What rings past the loop's end sounds over its start, as it will when the loop repeats.
    if (clip.samples.size() < loop) clip.samples.resize(loop, 0.0f);
    // The modulo also folds a tail longer than a whole loop. At 44100 Hz the loop is 2540160
    // samples, so sample 2540165 is added to sample 5.
    for (size_t i = loop; i < clip.samples.size(); ++i) clip.samples[i % loop] += clip.samples[i];
    clip.samples.resize(loop);
    // Measured after the fold, which can raise the peak; a silent clip is left alone to avoid
    // dividing by zero.
    if (float peak = PeakLevel(clip); peak > 0.0f)
        for (float& s : clip.samples) s *= kMusicPeak / peak;
    return clip;
}

AudioClip MakeMusic(int sampleRate) {
    MusicMaker maker(sampleRate);
    while (!maker.Step(size_t(-1))) {
    }
    return maker.Take();
}

}  // namespace dd::music
