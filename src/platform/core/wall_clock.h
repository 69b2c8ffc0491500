#pragma once
// The wall clock the game sees: real time plus an offset that scripted sessions and tests move
// forward ("clock +25"), so timed rewards can be tried without waiting. Main thread only.
#include <chrono>

namespace dd::wall_clock {

using Clock = std::chrono::system_clock;

// Now as the game sees it.
Clock::time_point Now();
// Moves the game's clock forward (or back, with a negative amount) from now on.
void Advance(std::chrono::seconds amount);
// Back to real time.
void Reset();

}  // namespace dd::wall_clock
