#pragma once
// What the game asks of the device it runs on: links, identity, reachability, screen and exit.
// The command line installs the implementation for the run (the desktop one opens links in the
// browser; headless runs and tests record them and announce "open <url>" as a report line).
// Game code reaches it through dd::services::App(). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dd::services {

class AppService {
public:
    virtual ~AppService() = default;

    // Opens an http, https or market link, started without a shell. Any other scheme, or a link
    // with characters a shell or a browser would treat specially, is refused with a log line and
    // returns false. A market link on the desktop opens the store's web page for the same id.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The application's package identifier ("com.example.game") and shown name, from the
    // deployment settings.
    virtual std::string PackageId() const = 0;
    virtual std::string DisplayName() const = 0;
    // True when the network can be reached (forced off by --offline or a script's "network off").
    virtual bool IsNetworkReachable() const = 0;
    // Immersive full screen on a phone; what the desktop does is up to its implementation.
    virtual void SetFullScreen(bool on) = 0;
    // False keeps the screen awake while the game runs.
    virtual void SetScreenSleep(bool allowed) = 0;
    // Offers `text`, with a link to the game where the device knows one, to the device's share
    // sheet. Where there is none nothing happens (the desktop); a browser page without one copies
    // the link.
    virtual void Share(const std::string& text) { (void)text; }
    // The player's choice on the settings page: the reminders the game schedules may show. A
    // device that asks a permission for them asks it now, from the player's press.
    virtual void AllowNotifications(bool allowed) { (void)allowed; }
    // Leaves the game the way the platform does (the back key's exit): the run ends after this
    // frame with exit code 0, and the game saves what it holds as on any quit.
    virtual void Quit() = 0;
    // False where the game cannot be left from inside (a browser page, or --no-quit): the exit
    // dialog's yes then saves and says goodbye in the game instead of quitting.
    virtual bool CanQuit() const { return ForcedCanQuit().value_or(true); }

    static std::optional<bool> ForcedCanQuit();
};

// The installed service; before InstallApp a recording stand-in that opens nothing.
AppService& App();
// Replaces the installed service (nullptr restores the stand-in).
void InstallApp(std::unique_ptr<AppService> app);

// The implementation for headless runs and tests (and the stand-in, with no `quit`): opens
// nothing, announces each link it would open as "open <url>" and refuses the others as every
// implementation does; reachable unless forced off; Quit calls `quit`.
std::unique_ptr<AppService> MakeRecordingApp(std::function<void()> quit = {});

// Forces what IsNetworkReachable says, for every implementation: false for --offline and a
// script's "network off", true for "network on"; nullopt goes back to what the device says.
void ForceNetwork(std::optional<bool> reachable);
std::optional<bool> ForcedNetwork();
// Forces what CanQuit says, for every implementation (--no-quit); nullopt goes back to the
// platform's answer.
void ForceCanQuit(std::optional<bool> canQuit);
// The desktop's reachability: an interface other than loopback is up and has an address.
// In a browser page, what the browser says it is (navigator.onLine). Sends nothing.
bool HasNetworkInterface();

}  // namespace dd::services
