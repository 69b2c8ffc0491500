/*
 * Builds each sound effect from a short list of tones, every one with its own wave, pitch, gain
 * and envelope, and has synth::Render mix the list into a clip. The effects are rendered at
 * kSoundRate whatever output rate is set. Callers usually pick a sound by name, and each request
 * synthesises a new clip, so keeping the result is up to them.
 */
#include "platform/audio/builtin_sounds.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/audio/music.h"
#include "platform/audio/synth.h"

namespace dd::sounds {
namespace {

using synth::Envelope;
using synth::Tone;
using synth::Wave;

// Equal-tempered pitches in Hz. An octave doubles the frequency: kC6 is twice kC5, and the halved
// kG5 in MakeFailSound is the G below, about 392 Hz.
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kC6 = 1046.50f, kE6 = 1318.51f,
                kG6 = 1567.98f;

// One bright note: a triangle body with a quiet sine an octave up for sparkle.
void AddNote(std::vector<Tone>& tones, float start, float hz, float length, float release,
             float gain) {
    // Both layers share this envelope, so the sparkle swells and fades with the body. The release
    // comes after the length: a note of 0.07 with release 0.14 sounds for 0.21 s.
    Envelope env{.attack = 0.004f, .decay = 0.06f, .sustain = 0.55f, .release = release};
    tones.push_back(Tone{.wave = Wave::Triangle,
                         .start = start,
                         .length = length,
                         .startHz = hz,
                         .endHz = hz,
                         .gain = gain,
                         .envelope = env});
    // At 0.3 of the body's gain the octave adds to the level: a note of gain 0.5 gets a sine of
    // 0.15, so the pair can reach about 0.65.
    tones.push_back(Tone{.wave = Wave::Sine,
                         .start = start,
                         .length = length,
                         .startHz = 2.0f * hz,
                         .endHz = 2.0f * hz,
                         .gain = 0.3f * gain,
                         .envelope = env});
}

}  // namespace

AudioClip MakeWinSound() {
    std::vector<Tone> tones;
    const float arpeggio[] = {kC5, kE5, kG5, kC6};
    // Notes start at 0, 0.09, 0.18 and 0.27 s and sound for 0.21 s, so each runs into the next and
    // the last, ending at 0.48 s, still rings when the chord enters.
    for (int i = 0; i < 4; ++i) AddNote(tones, 0.09f * float(i), arpeggio[i], 0.07f, 0.14f, 0.5f);
    // The held chord lands on the beat after the arpeggio, with the top note lifted a touch so
    // it rings out.
    const float chord = 0.40f;
    // The four chord notes share start, length and release so that they end together, at 0.40 +
    // 0.32 + 0.45 = 1.17 s, which sets the length of the whole sound.
    AddNote(tones, chord, kC6, 0.32f, 0.45f, 0.35f);
    AddNote(tones, chord, kE6, 0.32f, 0.45f, 0.30f);
    AddNote(tones, chord, kG6, 0.32f, 0.45f, 0.28f);
    AddNote(tones, chord, kG5, 0.32f, 0.45f, 0.25f);
    return synth::Render("win", tones, kSoundRate, 0.8f);
}

AudioClip MakeBallSound() {
    Envelope env{.attack = 0.003f, .decay = 0.03f, .sustain = 0.5f, .release = 0.07f};
    // The triangle runs at exactly twice the sine's frequency at both ends of the glide, so the
    // two stay an octave apart and blend into one blip. Length plus release gives 0.1 s.
    const Tone tones[] = {
        {.wave = Wave::Sine,
         .length = 0.03f,
         .startHz = 620.0f,
         .endHz = 940.0f,
         .gain = 0.6f,
         .envelope = env},
        {.wave = Wave::Triangle,
         .length = 0.03f,
         .startHz = 1240.0f,
         .endHz = 1880.0f,
         .gain = 0.12f,
         .envelope = env},
    };
    return synth::Render("ball", tones, kSoundRate, 0.6f);
}

AudioClip MakeHitSound() {
    // A noise click for the contact and a falling sine for the knock behind it.
    const Tone tones[] = {
        {.wave = Wave::Noise,
         .length = 0.004f,
         .startHz = 7000.0f,
         .endHz = 2000.0f,
         .gain = 0.35f,
         .envelope = {.attack = 0.0005f, .decay = 0.004f, .sustain = 0.5f, .release = 0.025f},
         .seed = 7},
        {.wave = Wave::Sine,
         .length = 0.006f,
         .startHz = 1500.0f,
         .endHz = 600.0f,
         .gain = 0.6f,
         .envelope = {.attack = 0.001f, .decay = 0.006f, .sustain = 0.4f, .release = 0.04f}},
    };
    // The click is over after 0.004 + 0.025 = 0.029 s and the knock after 0.046 s, so the knock is
    // what lingers.
    return synth::Render("hit", tones, kSoundRate, 0.9f);
}

AudioClip MakeDigSound() {
    // Low-passed noise with a slow swell and a grainy upper layer: sand pushed aside.
    const Tone tones[] = {
        {.wave = Wave::Noise,
         .length = 0.07f,
         .startHz = 900.0f,
         .endHz = 500.0f,
         .gain = 0.5f,
         .envelope = {.attack = 0.025f, .decay = 0.03f, .sustain = 0.7f, .release = 0.05f},
         .seed = 11},
        {.wave = Wave::Noise,
         .length = 0.05f,
         .startHz = 3200.0f,
         .endHz = 2400.0f,
         .gain = 0.12f,
         .envelope = {.attack = 0.01f, .decay = 0.02f, .sustain = 0.5f, .release = 0.04f},
         .seed = 23},
    };
    // The main layer's 25 ms attack, against 6 ms or less in the other effects, keeps repeated
    // scrapes from ticking. It lasts 0.12 s, the grainy layer 0.09 s.
    return synth::Render("dig", tones, kSoundRate, 0.45f);
}

AudioClip MakeFailSound() {
    std::vector<Tone> tones;
    // A falling minor third, the second note sagging as it fades.
    AddNote(tones, 0.0f, kG5 / 2, 0.16f, 0.12f, 0.5f);
    // Written out because AddNote holds its pitch steady: this note slides from about 330 Hz to
    // 310 Hz. It enters at 0.22 s, while the first note is still fading until 0.28 s.
    tones.push_back(
        Tone{.wave = Wave::Triangle,
             .start = 0.22f,
             .length = 0.32f,
             .startHz = kE5 / 2,
             .endHz = kE5 / 2 * 0.94f,
             .gain = 0.5f,
             .envelope = {.attack = 0.006f, .decay = 0.1f, .sustain = 0.5f, .release = 0.3f}});
    return synth::Render("fail", tones, kSoundRate, 0.7f);
}

namespace {
int g_outputRate = kSoundRate;
}

void SetOutputRate(int sampleRate) {
    // Zero or a negative rate brings back the default, so OutputRate() is always positive, as
    // ValidateClip requires of a clip's sampleRate.
    g_outputRate = sampleRate > 0 ? sampleRate : kSoundRate;
}

int OutputRate() {
    return g_outputRate;
}

AudioClip MakeTapSound() {
    // A soft low knock with a faint click on top: a key pressed, not a beep.
    const Tone tones[] = {
        {.wave = Wave::Sine,
         .length = 0.012f,
         .startHz = 440.0f,
         .endHz = 240.0f,
         .gain = 0.6f,
         .envelope = {.attack = 0.001f, .decay = 0.01f, .sustain = 0.5f, .release = 0.05f}},
        {.wave = Wave::Noise,
         .length = 0.002f,
         .startHz = 3500.0f,
         .endHz = 2500.0f,
         .gain = 0.12f,
         .envelope = {.attack = 0.0005f, .decay = 0.002f, .sustain = 0.5f, .release = 0.012f},
         .seed = 5},
    };
    // The knock lasts 0.062 s and the click only 0.014 s, so the click colours just the onset.
    return synth::Render("tap", tones, kSoundRate, 0.5f);
}

std::span<const std::string_view> BuiltInSoundNames() {
    // Static because the returned span points into this array, which must outlive the call. A new
    // effect needs an entry here and a branch in MakeBuiltInSound.
    static constexpr std::array<std::string_view, 6> kNames = {"win", "ball", "hit",
                                                               "dig", "fail", "tap"};
    return kNames;
}

bool IsBuiltInSound(std::string_view name) {
    const std::span<const std::string_view> names = BuiltInSoundNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<AudioClip> MakeBuiltInSound(std::string_view name) {
    if (name == "win") return MakeWinSound();
    if (name == "ball") return MakeBallSound();
    if (name == "hit") return MakeHitSound();
    if (name == "dig") return MakeDigSound();
    if (name == "fail") return MakeFailSound();
    if (name == "tap") return MakeTapSound();
    // "music" can be made here but is not in BuiltInSoundNames(), so IsBuiltInSound("music") is
    // false.
    if (name == "music") return music::MakeMusic(kSoundRate);
    return std::nullopt;
}

}  // namespace dd::sounds
