#include "platform/services/app.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/log.h"
#include "platform/services/deployment.h"
#include "platform/services/link_policy.h"

namespace dd::services {
namespace {

// Opens nothing: announces each allowed link, is online unless forced off, ignores the screen.
class RecordingApp final : public AppService {
public:
    explicit RecordingApp(std::function<void()> quit) : quit_(std::move(quit)) {}
    bool OpenUrl(const std::string& url) override { return AcceptLink(url).has_value(); }
    std::string PackageId() const override { return Deployment().packageId; }
    std::string DisplayName() const override { return Deployment().displayName; }
    bool IsNetworkReachable() const override { return ForcedNetwork().value_or(true); }
    void SetFullScreen(bool) override {}
    void SetScreenSleep(bool) override {}
    void Quit() override {
        log::Info("app: quit requested");
        // MakeRecordingApp may be given no function, and calling an empty std::function throws.
        if (quit_) quit_();
    }

private:
    std::function<void()> quit_;
};

// Created on first use and never null, since InstallApp replaces a null service with a recording
// one.
std::unique_ptr<AppService>& AppSlot() {
    static std::unique_ptr<AppService> app = MakeRecordingApp();
    return app;
}

// Three states: empty means not forced, which differs from a forced false.
std::optional<bool>& ForcedReachability() {
    static std::optional<bool> forced;
    return forced;
}

std::optional<bool>& ForcedQuit() {
    static std::optional<bool> forced;
    return forced;
}

}  // namespace

AppService& App() {
    return *AppSlot();
}

// The old service is destroyed here, so a reference kept from App() must not be used afterwards.
void InstallApp(std::unique_ptr<AppService> app) {
    AppSlot() = app ? std::move(app) : MakeRecordingApp();
}

std::unique_ptr<AppService> MakeRecordingApp(std::function<void()> quit) {
    return std::make_unique<RecordingApp>(std::move(quit));
}

void ForceNetwork(std::optional<bool> reachable) {
    ForcedReachability() = reachable;
}
std::optional<bool> ForcedNetwork() {
    return ForcedReachability();
}

void ForceCanQuit(std::optional<bool> canQuit) {
    ForcedQuit() = canQuit;
}
std::optional<bool> AppService::ForcedCanQuit() {
    return ForcedQuit();
}

bool HasNetworkInterface() {
#ifdef __EMSCRIPTEN__
    // A page has no interfaces to look at: the browser says (the page keeps Module.ddOnline from
    // navigator.onLine and its online/offline events). Under node there is no browser: online.
    return EM_ASM_INT({ return Module['ddOnline'] == false ? 0 : 1; }) != 0;
#else
    ifaddrs* list = nullptr;
    // Failing to list the interfaces counts as having no network.
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        int family = i->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
#endif
}

}  // namespace dd::services
