#pragma once
// The engine's one shared random generator (xorshift128). Every draw of the game comes from it,
// so a run is repeatable for a seed. Not thread-safe: main thread only.
#include <cstdint>

namespace dd::Random {

void InitState(int seed);
// Uniform int in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1].
float Value();
uint32_t NextUInt();

}  // namespace dd::Random
