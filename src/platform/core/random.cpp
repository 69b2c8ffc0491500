#include "platform/core/random.h"

#include <array>

#include "platform/core/engine_local.h"

namespace dd::Random {
namespace {
constexpr std::array<uint32_t, 4> kRandomUnseeded = {123456789u, 362436069u, 521288629u, 88675123u};
std::array<uint32_t, 4> s = kRandomUnseeded;
// An engine of its own state draws from a stream of its own, leaving the game's where it was.
[[maybe_unused]] const bool randomStateKept = KeepPerEngine(s, kRandomUnseeded);
}  // namespace

void InitState(int seed) {
    // Spread the seed over the state the way MT19937's initialiser does.
    uint32_t x = uint32_t(seed);
    for (uint32_t& word : s) {
        word = x;
        x = 1812433253u * (x ^ (x >> 30)) + 1u;
    }
    // From an all-zero state NextUInt would return 0 forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t NextUInt() {
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Worked out in 64 bits because the distance between two ints can exceed INT_MAX. Range(3, 7)
    // with a draw of 10: span 4, 10 % 4 = 2, result 5.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(NextUInt() % span));
}

float Value() {
    // Dividing by the mask itself makes exactly 1 reachable.
    return float(NextUInt() & 0x7fffffu) / float(0x7fffffu);
}

float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace dd::Random
