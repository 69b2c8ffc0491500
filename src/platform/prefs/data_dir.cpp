/*
 * Settles on one data directory by trying sources in turn: each helper returns an empty optional
 * when it has nothing usable, and the first path found wins. Nothing is cached, so a later call
 * sees a changed environment.
 */
#include "platform/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/prefs/pref_log.h"

namespace dd {
namespace {

std::optional<std::filesystem::path> EnvPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> HomeDir() {
    if (auto home = EnvPath("HOME")) return home;
    // No HOME (started by a service manager, say): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fixed size.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry still returns 0 but leaves `found` null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        // pw_dir points into `buffer`, so the path copies it before the buffer goes.
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag) {
    if (flag && !flag->empty()) return std::filesystem::path(*flag);
    if (auto xdg = EnvPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "digdrop";
    if (auto home = HomeDir()) return *home / ".local" / "share" / "digdrop";
    prefs_detail::LogWarning("no home directory found; keeping data in ./digdrop-data");
    return std::filesystem::path("digdrop-data");
}

std::filesystem::path PrefsFilePath(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.sqlite";
}

}  // namespace dd
