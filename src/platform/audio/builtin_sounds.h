#pragma once
// The game's sound effects, synthesised in code, so no sound files ship with the game; the game
// makes each when it is first played (platform/bind/audio.cpp), so a start synthesises none. Mono,
// kSoundRate Hz, peaks below full scale.
//   "win"   a rising major arpeggio into a held chord, about 1.2 s: the level is won
//   "ball"  a soft upward blip, about 0.1 s: a ball reached the container; also the button click
//   "hit"   a short dry tick, about 0.05 s: a ball struck something; played at the impact's volume
//   "dig"   a soft sandy scrape, about 0.12 s: repeated while the tool cuts sand
//   "fail"  two falling notes, about 0.8 s: the level is lost
//   "tap"   a soft low knock, about 0.06 s: a finger went down on a button
#include <optional>
#include <span>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace dd::sounds {

inline constexpr int kSoundRate = 44100;

AudioClip MakeWinSound();
AudioClip MakeBallSound();
AudioClip MakeHitSound();
AudioClip MakeDigSound();
AudioClip MakeFailSound();
AudioClip MakeTapSound();

// The rate long synthesised clips (the music) are made at: the sound device's, once it is open,
// so the device plays them without resampling; kSoundRate before that.
void SetOutputRate(int sampleRate);
int OutputRate();

// The effects above, in that order (the music, platform/audio/music.h, is "music").
std::span<const std::string_view> BuiltInSoundNames();
bool IsBuiltInSound(std::string_view name);
// The clip of that name (or "music"), made now; nullopt for any other name.
std::optional<AudioClip> MakeBuiltInSound(std::string_view name);

}  // namespace dd::sounds
