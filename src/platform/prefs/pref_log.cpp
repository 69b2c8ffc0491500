/*
 * Builds the preference log lines and passes them to the engine logger, with keys made printable
 * first.
 */
#include "platform/prefs/pref_log.h"

#include <cstdio>

#include "platform/core/log.h"

namespace dd::prefs_detail {

void LogError(std::string_view line) {
    log::Error("PREFS: ", line);
}
void LogWarning(std::string_view line) {
    log::Warn("PREFS: ", line);
}

std::string Quoted(std::string_view key) {
    std::string out = "'";
    // Unsigned, so bytes from 0x80 up (UTF-8 text) don't compare as negative and get escaped.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) {
            // Backslash, x, two digits and the terminator: a newline becomes \x0a.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    out += '\'';
    return out;
}

void LogTypeMismatch(std::string_view key, std::string_view stored, std::string_view wanted) {
    LogWarning(log::Concat(Quoted(key), " is stored as ", stored, ", read as ", wanted,
                           "; using the default"));
}

}  // namespace dd::prefs_detail
