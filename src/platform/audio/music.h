#pragma once
// The game's background tune, synthesised in code like the effects: a light, bouncy loop in C
// major (bass, plucked chords, a melody, soft kick and shaker) of kMusicBars bars at kMusicBpm, so
// it runs about a minute before it repeats. The tail of the last notes is folded onto the start,
// so the loop is seamless. Mono, peak kMusicPeak.
//
// About a minute of samples takes tens of milliseconds to make, too long for one frame; a
// MusicMaker makes it a slice at a time (Step), so a game can spread it over frames before it
// starts the music.
#include <cstddef>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace dd::music {

inline constexpr float kMusicBpm = 100.0f;
inline constexpr int kMusicBars = 24;  // four beats each: 57.6 s
inline constexpr float kMusicPeak = 0.9f;

float LoopSeconds();

// The tune's notes, in start order; every one starts inside the loop.
std::vector<synth::Tone> Score();

class MusicMaker {
public:
    explicit MusicMaker(int sampleRate);
    // Renders notes until about `sampleBudget` samples of note have been added; true once the
    // clip is complete (then Take it).
    bool Step(size_t sampleBudget);
    // The finished clip, "music": folded, normalised. Only after Step returned true.
    AudioClip Take();

private:
    int rate_;
    std::vector<synth::Tone> score_;
    size_t next_ = 0;
    std::vector<float> buffer_;
};

// The whole tune at once (tests and tools).
AudioClip MakeMusic(int sampleRate);

}  // namespace dd::music
