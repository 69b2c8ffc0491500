/*
 * Counts store writes while an environment variable is set and raises SIGKILL on the process when
 * the chosen write reaches the chosen side of its commit.
 */
#include "platform/prefs/kill_hook.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/pref_log.h"

namespace dd::prefs_detail {

void KillPoint(WriteStage stage) {
    const char* value = std::getenv("DD_PREFS_KILL_AT_WRITE");
    if (value == nullptr) return;
    static long writes = 0;
    // Counting only before the commit gives both calls for one write the same number, so
    // "2:before" and "2" aim at the same write.
    if (stage == WriteStage::BeforeCommit) ++writes;
    char* end = nullptr;
    const long at = std::strtol(value, &end, 10);
    const bool before = std::strcmp(end, ":before") == 0;
    if (at < 1 || end == value || (*end != '\0' && !before && std::strcmp(end, ":after") != 0)) {
        static bool told = false;
        if (!told)
            LogError(log::Concat("DD_PREFS_KILL_AT_WRITE='", value,
                                 "' is not N, N:before or N:after; no kill"));
        told = true;
        return;
    }
    if (writes != at || before != (stage == WriteStage::BeforeCommit)) return;
#ifndef __EMSCRIPTEN__
    std::raise(SIGKILL);
#endif
}

}  // namespace dd::prefs_detail
