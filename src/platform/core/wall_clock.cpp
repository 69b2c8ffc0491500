/*
 * Adds one shared offset to the system clock; successive Advance calls add up until Reset.
 */
#include "platform/core/wall_clock.h"

namespace dd::wall_clock {
namespace {
std::chrono::seconds offset{0};
}

Clock::time_point Now() {
    return Clock::now() + offset;
}
void Advance(std::chrono::seconds amount) {
    offset += amount;
}
void Reset() {
    offset = std::chrono::seconds{0};
}

}  // namespace dd::wall_clock
