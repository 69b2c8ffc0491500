#include "platform/services/app.h"

#include "platform/core/log.h"
#include "platform/core/report_line.h"

namespace dd::services {
namespace {

// Opens nothing: announces each link, is always online, and ignores the screen and exit calls.
class RecordingApp final : public AppService {
public:
    bool OpenUrl(const std::string& url) override {
        report::Line("open " + url);
        return true;
    }
    std::string PackageId() const override { return "com.digdrop.game"; }
    std::string DisplayName() const override { return "Dig Drop"; }
    bool IsNetworkReachable() const override { return true; }
    void SetFullScreen(bool) override {}
    void SetScreenSleep(bool) override {}
    void Quit() override { log::Info("app: quit requested"); }
};

std::unique_ptr<AppService>& Installed() {
    static std::unique_ptr<AppService> app = std::make_unique<RecordingApp>();
    return app;
}

}  // namespace

AppService& App() { return *Installed(); }

void InstallApp(std::unique_ptr<AppService> app) {
    Installed() = app ? std::move(app) : std::make_unique<RecordingApp>();
}

}  // namespace dd::services
