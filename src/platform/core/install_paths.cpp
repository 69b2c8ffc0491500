/*
 * Builds ordered lists of places where content and fonts may lie, starting from the running
 * program's own folder, and probes the disk for the first that fits. The content choice is made
 * once and kept in a single static, which SetContentDir() overwrites; setting it before the first
 * ContentDir() call skips the search altogether.
 */
#include "platform/core/install_paths.h"

#include <optional>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace dd::install_paths {
namespace fs = std::filesystem;

namespace {
constexpr const char* kShareDir = "../share/digdrop";
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";
constexpr int kParentsSearched = 4;  // build/<preset>/tests/<dir>/ is the deepest we run from

std::optional<fs::path>& ChosenContent() {
    static std::optional<fs::path> dir;
    return dir;
}

// The error_code overload makes a missing or unreadable path count as "no" instead of throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
}  // namespace

fs::path ProgramDir() {
#ifdef __EMSCRIPTEN__
    // Under node the script's own path; in a page there is none and the files sit at the root.
    char* script = reinterpret_cast<char*>(EM_ASM_INT({
        var p = (typeof process == 'object' && process.argv && process.argv[1]) || '';
        return p ? allocateUTF8(p) : 0;
    }));
    if (script == nullptr) return "/";
    fs::path dir = fs::path(script).parent_path();
    // The path holds its own copy of the characters by now, so the heap buffer from allocateUTF8
    // can go.
    std::free(script);
    return dir;
#else
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
#endif
}

bool IsContentDir(const fs::path& dir) {
    return IsFile(dir / "scenes" / "build.json");
}

std::vector<fs::path> ContentCandidates(const fs::path& programDir) {
    std::vector<fs::path> out{programDir / "content",
                              (programDir / kShareDir / "content").lexically_normal()};
    fs::path up = programDir.lexically_normal();
    if (up.filename().empty()) up = up.parent_path();  // "dir/" names dir
    // From /a/build/x/tests/y this tries content under /a/build/x/tests, /a/build/x, /a/build and
    // /a. A shallower path stops early, once `up` is the root.
    for (int i = 0; i < kParentsSearched && up.has_relative_path(); ++i) {
        up = up.parent_path();
        out.push_back(up / "content");
    }
    out.emplace_back("content");
    return out;
}

std::optional<fs::path> FindContentDir(const fs::path& programDir) {
    for (const fs::path& candidate : ContentCandidates(programDir))
        if (IsContentDir(candidate)) return candidate;
    return std::nullopt;
}

const fs::path& ContentDir() {
    std::optional<fs::path>& chosen = ChosenContent();
    // The plain "content" fallback is stored too, so a folder that appears later is not picked up.
    if (!chosen) chosen = FindContentDir(ProgramDir()).value_or(fs::path("content"));
    return *chosen;
}

void SetContentDir(fs::path dir) {
    ChosenContent() = std::move(dir);
}

std::vector<fs::path> FontDirs(const fs::path& programDir) {
    return {programDir / "fonts", (programDir / kShareDir / "fonts").lexically_normal(),
            kSystemFonts};
}

fs::path FindFont(const std::vector<fs::path>& dirs, std::string_view name) {
    for (const fs::path& dir : dirs)
        if (IsFile(dir / name)) return dir / name;
    return fs::path(kSystemFonts) / name;
}

fs::path FontFile(std::string_view name) {
    // The folder list is fixed at the first call, but FindFont() probes the disk on every call.
    static const std::vector<fs::path> dirs = FontDirs(ProgramDir());
    return FindFont(dirs, name);
}

}  // namespace dd::install_paths
