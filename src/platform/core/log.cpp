#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dd::log {
namespace {
std::atomic<bool> g_enabled{true};
std::atomic<int> g_minLevel{int(Level::Info)};
// Guards g_sink and keeps lines from different threads whole; the two atomics are read without it.
std::mutex g_mutex;
std::function<void(Level, std::string_view)> g_sink;

const char* LevelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "DEBUG";
        case Level::Info:
            return "INFO";
        case Level::Warning:
            return "WARN";
        case Level::Error:
            return "ERROR";
    }
    return "?";
}
}  // namespace

void SetEnabled(bool enabled) {
    g_enabled = enabled;
}
bool IsEnabled() {
    return g_enabled;
}
void SetMinLevel(Level level) {
    g_minLevel = int(level);
}

Level MinLevel() {
    return Level(g_minLevel.load());
}

void SetSink(std::function<void(Level, std::string_view)> sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

namespace {
// `problem`: a content load error (WriteAlways), as opposed to the diagnostic log.
void Emit(Level level, std::string_view text, bool problem) {
    if (int(level) < g_minLevel) return;
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(level, text);
        return;
    }
#ifdef __EMSCRIPTEN__
    // In a browser page the diagnostic log is routine chatter whatever its level: it goes to the
    // console as plain log lines, and only problems show as errors.
    const std::string line = Concat("[", LevelName(level), "] ", text);
    if (EM_ASM_INT(
            {
                if (typeof window != 'object') return 0;
                var line = UTF8ToString($0);
                if ($1)
                    console.error(line);
                else
                    console.log(line);
                return 1;
            },
            line.c_str(), problem))
        return;
#else
    (void)problem;  // a terminal shows both alike
#endif
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
}
}  // namespace

void Write(Level level, std::string_view text) {
    if (!g_enabled) return;
    Emit(level, text, false);
}

void WriteAlways(Level level, std::string_view text) {
    Emit(level, text, true);
}

std::string Quoted(std::string_view text, size_t shown) {
    std::string out = "'";
    for (unsigned char c : text.substr(0, shown)) {
        if (c < 0x20 || c == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    out += '\'';
    if (text.size() > shown) out += "...";
    return out;
}

}  // namespace dd::log
