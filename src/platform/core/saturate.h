#pragma once
// Arithmetic on stored counts (coins, levels) that stops at the bounds of int instead of wrapping:
// a balance of INT_MAX plus a reward stays INT_MAX, it never turns negative.
#include <climits>
#include <cstdint>

namespace dd {

constexpr int ClampToInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

// Exact in 64 bits for any two ints, then clamped.
constexpr int SaturatingAdd(int a, int b) {
    return ClampToInt(int64_t(a) + int64_t(b));
}
constexpr int SaturatingSub(int a, int b) {
    return ClampToInt(int64_t(a) - int64_t(b));
}
constexpr int SaturatingMul(int a, int b) {
    return ClampToInt(int64_t(a) * int64_t(b));
}

static_assert(SaturatingAdd(INT_MAX, 1) == INT_MAX && SaturatingSub(INT_MIN, 1) == INT_MIN &&
              SaturatingSub(0, INT_MIN) == INT_MAX && SaturatingMul(INT_MIN, -1) == INT_MAX);

}  // namespace dd
