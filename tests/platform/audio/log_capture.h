#pragma once
// Collects log lines for the lifetime of the object, then restores stderr.
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace dd {

struct LogCapture {
    std::vector<std::string> lines;

    LogCapture() {
        log::SetSink([this](log::Level, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogCapture() { log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

}  // namespace dd
