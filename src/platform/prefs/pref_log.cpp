/*
 * Puts a shared tag before each message and hands it to the engine log, with type mismatches going
 * out as warnings.
 */
#include "platform/prefs/pref_log.h"

#include "platform/core/log.h"

namespace dd::prefs_detail {

void LogError(std::string_view line) {
    log::Error("PREFS: ", line);
}
void LogWarning(std::string_view line) {
    log::Warn("PREFS: ", line);
}

std::string Quoted(std::string_view key) {
    return log::Quoted(key, key.size());
}

// Only logs; the callers, SessionValue and Lookup, return the default themselves.
void LogTypeMismatch(std::string_view key, std::string_view stored, std::string_view wanted) {
    LogWarning(log::Concat(Quoted(key), " is stored as ", stored, ", read as ", wanted,
                           "; using the default"));
}

}  // namespace dd::prefs_detail
