#include "platform/app/desktop_app.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/app/sdl_window.h"
#include "platform/core/log.h"
#include "platform/services/deployment.h"
#include "platform/services/link_policy.h"

extern char** environ;

namespace dd {

#ifdef __EMSCRIPTEN__
// A page starts no programs: a link the policy accepted opens in a new browser tab instead.
int SpawnWithoutShell(const std::vector<std::string>& argv) {
    if (argv.size() != 2 || argv[0] != "xdg-open") {
        log::Error("app: cannot start ", argv.empty() ? "" : argv[0], " in a browser page");
        return -1;
    }
    // Formatting would split the JavaScript's === into == =.
    // clang-format off
    EM_ASM({ if (typeof window === 'object') window.open(UTF8ToString($0), '_blank', 'noopener'); },
           argv[1].c_str());
    // clang-format on
    return 0;
}
#else
int SpawnWithoutShell(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The browser's chatter must not mix with --report lines on stdout.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int err = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (err != 0) {
        log::Error("app: cannot start ", argv[0], ": ", std::strerror(err));
        return -1;
    }
    return pid;
}
#endif

DesktopApp::DesktopApp(std::function<void()> quit, Launcher launch)
    : quit_(std::move(quit)), launch_(std::move(launch)) {}

DesktopApp::~DesktopApp() {
    ReapChildren();
}

void DesktopApp::AttachWindow(SdlWindow* window) {
    window_ = window;
    if (!window_) return;
    if (screenSleep_) window_->SetScreenSleep(*screenSleep_);
}

bool DesktopApp::OpenUrl(const std::string& url) {
    ReapChildren();
    std::optional<std::string> target = services::AcceptLink(url);
    if (!target) return false;
    int pid = launch_({"xdg-open", *target});
    if (pid < 0) return false;
    if (pid > 0) children_.push_back(pid);
    return true;
}

void DesktopApp::ReapChildren() {
    std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string DesktopApp::PackageId() const {
    return services::Deployment().packageId;
}
std::string DesktopApp::DisplayName() const {
    return services::Deployment().displayName;
}

bool DesktopApp::IsNetworkReachable() const {
    return services::ForcedNetwork().value_or(services::HasNetworkInterface());
}

#ifdef __EMSCRIPTEN__
// The page asks the browser (the Fullscreen API, at the next touch: browsers refuse it without
// one; only on a phone) and holds a screen wake lock while the page shows.
void DesktopApp::SetFullScreen(bool on) {
    log::Info("app: full screen ", on ? "on" : "off", " (the page asks the browser)");
    EM_ASM(
        {
            if (Module['ddFullScreen']) Module['ddFullScreen']($0 != 0);
        },
        on);
}

void DesktopApp::SetScreenSleep(bool allowed) {
    screenSleep_ = allowed;
    EM_ASM(
        {
            if (Module['ddScreenSleep']) Module['ddScreenSleep']($0 != 0);
        },
        allowed);
}

// The page asks the browser's permission now (the player's press allows it) and shows the due
// reminders itself (tools/web/index.html).
void DesktopApp::AllowNotifications(bool allowed) {
    log::Info("app: reminders ", allowed ? "allowed" : "not allowed");
    EM_ASM(
        {
            if (Module['ddAllowReminders']) Module['ddAllowReminders']($0 != 0);
        },
        allowed);
}

// The page's own address is the link (the browser's share sheet, or a copy of it).
void DesktopApp::Share(const std::string& text) {
    log::Info("app: share");
    EM_ASM(
        {
            if (Module['ddShare']) Module['ddShare'](UTF8ToString($0));
        },
        text.c_str());
}
#else
// On a phone this is the immersive mode. The desktop keeps its window: a portrait game made full
// screen on a landscape monitor is a narrow column between black bars, and the game's first-run
// toggle would take over the screen of a player who sized the window.
void DesktopApp::SetFullScreen(bool on) {
    log::Info("app: full screen ", on ? "on" : "off", " (the desktop keeps its window)");
}

void DesktopApp::SetScreenSleep(bool allowed) {
    screenSleep_ = allowed;
    if (window_) window_->SetScreenSleep(allowed);
}

void DesktopApp::Share(const std::string&) {
    log::Info("app: share (the desktop has no share sheet)");
}

void DesktopApp::AllowNotifications(bool allowed) {
    log::Info("app: reminders ", allowed ? "allowed" : "not allowed", " (kept in the store only)");
}
#endif

void DesktopApp::Quit() {
    log::Info("app: quit requested");
    if (quit_) quit_();
}

bool DesktopApp::CanQuit() const {
#ifdef __EMSCRIPTEN__
    constexpr bool kPlatformQuits = false;  // a page stays open whatever the game does
#else
    constexpr bool kPlatformQuits = true;
#endif
    return ForcedCanQuit().value_or(kPlatformQuits);
}

}  // namespace dd
