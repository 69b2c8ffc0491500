#pragma once
// The one logger. Lines go to stderr (or a sink set by tests) as "[LEVEL] text".
// SetEnabled(false) turns all output off, whatever the level.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace dd::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

void SetEnabled(bool enabled);
bool IsEnabled();
void SetMinLevel(Level level);
Level MinLevel();
// Replaces the output; pass nullptr to restore stderr. The sink is called on the caller's thread.
void SetSink(std::function<void(Level, std::string_view)> sink);
void Write(Level level, std::string_view text);
// Written whatever the switch says: for content load errors (a damaged scene, settings or asset
// file), which a player or designer must see even with the diagnostic log off.
void WriteAlways(Level level, std::string_view text);

template <class... Args>
std::string Concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

// `text` in single quotes for a log line, control characters escaped ("\x0a"), cut after
// `shown` bytes with "..." after the quote: a damaged stored value of a megabyte shows as its
// first few characters, not whole.
std::string Quoted(std::string_view text, size_t shown = 40);

template <class... Args>
void Debug(const Args&... a) {
    Write(Level::Debug, Concat(a...));
}
template <class... Args>
void Info(const Args&... a) {
    Write(Level::Info, Concat(a...));
}
template <class... Args>
void Warn(const Args&... a) {
    Write(Level::Warning, Concat(a...));
}
template <class... Args>
void Error(const Args&... a) {
    Write(Level::Error, Concat(a...));
}

template <class... Args>
void Problem(const Args&... a) {
    WriteAlways(Level::Error, Concat(a...));
}

}  // namespace dd::log
