/*
 * Renames a store's main file and its journal files together under one unused time-stamped name.
 * The suffix goes after the new name too, so the moved journals still match their main file.
 */
#include "platform/core/store_aside.h"

#include <chrono>
#include <ctime>
#include <string_view>
#include <system_error>

namespace dd {
namespace {

namespace fs = std::filesystem;

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

// A leftover journal alone also makes a name taken, or the rename could replace it.
bool AnyExists(const fs::path& base) {
    for (std::string_view suffix : {"", "-wal", "-shm"})
        if (AnythingAt(WithSuffix(base, suffix))) return true;
    return false;
}

}  // namespace

bool AnythingAt(const fs::path& file) {
    std::error_code ec;
    // symlink_status looks at the link itself, not its target; on an error the status is none,
    // which counts as nothing there.
    return fs::exists(fs::symlink_status(file, ec));
}

fs::path MoveStoreAside(const fs::path& file, std::string& error) {
    fs::path target = WithSuffix(file, ".damaged-" + UtcStamp());
    // A second move within the same second gets "-2", the next "-3".
    for (int n = 2; AnyExists(target); ++n)
        target = WithSuffix(file, ".damaged-" + UtcStamp() + "-" + std::to_string(n));
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        fs::path from = WithSuffix(file, suffix);
        if (!AnythingAt(from)) continue;
        std::error_code ec;
        fs::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace dd
