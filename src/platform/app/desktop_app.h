#pragma once
// The App service of the desktop window: links open in the browser through xdg-open, started
// with posix_spawnp and an argument vector (no shell ever sees the link); market links open the
// store's web page; reachability is the machine's (HasNetworkInterface) unless forced; full
// screen and screen sleep go to the window once it is attached; Quit ends the run cleanly.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/app.h"

namespace dd {

class SdlWindow;

// Starts argv[0] (looked up on PATH) with its arguments, its output discarded, without waiting
// for it. Returns the child's id, or -1 with a log line when it could not start.
using Launcher = std::function<int(const std::vector<std::string>& argv)>;
int SpawnWithoutShell(const std::vector<std::string>& argv);

class DesktopApp final : public services::AppService {
public:
    // `quit` ends the run (the engine's quit request); `launch` starts the browser.
    explicit DesktopApp(std::function<void()> quit, Launcher launch = SpawnWithoutShell);
    ~DesktopApp() override;

    // The window screen sleep applies to; what was asked before is applied now.
    // Pass nullptr before the window closes.
    void AttachWindow(SdlWindow* window);

    bool OpenUrl(const std::string& url) override;
    std::string PackageId() const override;
    std::string DisplayName() const override;
    bool IsNetworkReachable() const override;
    void SetFullScreen(bool on) override;
    void SetScreenSleep(bool allowed) override;
    void Share(const std::string& text) override;
    void AllowNotifications(bool allowed) override;
    void Quit() override;
    bool CanQuit() const override;  // not in a browser page

private:
    void ReapChildren();

    std::function<void()> quit_;
    Launcher launch_;
    SdlWindow* window_ = nullptr;
    std::optional<bool> screenSleep_;
    std::vector<int> children_;  // browsers started and not yet reaped
};

}  // namespace dd
