#pragma once
// Internal: the log lines of the prefs room, all tagged "PREFS: " and written through the
// engine logger.
#include <string>
#include <string_view>

namespace dd::prefs_detail {

void LogError(std::string_view line);
void LogWarning(std::string_view line);

// `key` in single quotes, with control bytes shown as \xNN so a line stays one line.
std::string Quoted(std::string_view key);

// A get of `wanted` ("int", "float", "string") on a key that holds `stored`.
void LogTypeMismatch(std::string_view key, std::string_view stored, std::string_view wanted);

}  // namespace dd::prefs_detail
