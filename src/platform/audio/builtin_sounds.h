#pragma once
// The game's sound effects, synthesised in code, so no sound files ship with the game; the game
// makes each when it is first played (platform/bind/audio.cpp), so a start synthesises none. Mono,
// kSoundRate Hz, peaks below full scale.
//   "win"   a rising major arpeggio into a held chord, about 1.2 s: the level is won
//   "ball"  a soft upward blip, about 0.1 s: a ball reached the container; also the button click
//   "hit"   a short dry tick, about 0.05 s: a ball struck something; played at the impact's volume
//   "dig"   a soft sandy scrape, about 0.12 s: repeated while the tool cuts sand
//   "fail"  two falling notes, about 0.8 s: the level is lost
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

// The names above, in that order.
std::span<const std::string_view> BuiltInSoundNames();
bool IsBuiltInSound(std::string_view name);
// The clip of that name, made now; nullopt for any other name.
std::optional<AudioClip> MakeBuiltInSound(std::string_view name);

}  // namespace dd::sounds
