#pragma once
// Arithmetic on stored counts (coins, levels) that stops at the bounds of int instead of wrapping:
// a balance of INT_MAX plus a reward stays INT_MAX, it never turns negative.
#include <climits>
#include <cstdint>

namespace dd {

constexpr int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}

constexpr int SaturatingMul(int a, int b) {
    const int64_t product = int64_t(a) * int64_t(b);
    return product > INT_MAX ? INT_MAX : product < INT_MIN ? INT_MIN : int(product);
}

}  // namespace dd
