#pragma once
// Whole-text number parsing for the command line and scripts: the whole text must be the
// number, and a floating-point one must be finite.
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

namespace dd::cli {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            out = T(std::stod(text, &used));
            return used == text.size() && std::isfinite(out);
        } catch (...) {
            return false;
        }
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace dd::cli
