/*
 * Sets up and tears down the process-wide ad and analytics services around a run, and prints the
 * stored analytics for the command line. At start the command line's ad choice goes into the
 * shared overrides, then the sandbox network is installed, then, if there is a data directory, old
 * crash reports are logged and local analytics begins. Start and listing derive the same analytics
 * file from the data directory.
 */
#include "cli/ad_setup.h"

#include <cstdio>

#include "ads/ad_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/data_dir.h"
#include "platform/scene_io/assets.h"
#include "platform/services/ad_overrides.h"
#include "platform/services/analytics.h"
#include "platform/services/sandbox_ad_network.h"

namespace dd::cli {

void StartAdServices(const Options& o, const std::optional<std::filesystem::path>& dataDir) {
    AdManager::forceLogOn = o.log;
    services::AdOverrides& ads = services::AdOverride();
    // Any other value leaves the fill rate and the flaky flag as they were.
    if (o.ads == "fill") ads.fillRate = 1.0f;
    if (o.ads == "nofill") ads.fillRate = 0.0f;
    if (o.ads == "flaky") ads.flaky = true;
    services::InstallAds(std::make_unique<services::SandboxAdNetwork>(
        services::LoadSandboxAdSettings(Assets::ContentRoot() / "settings" / "sandbox_ads.json")));

    if (!dataDir) return;
    std::filesystem::path file = services::AnalyticsFilePath(*dataDir);
    std::vector<services::AnalyticsRecord> crashes;
    std::string error;
    // A failed read is only logged and startup goes on. Reports are taken before this run's crash
    // handler is installed on the same file, so they come from earlier runs.
    if (!services::TakeUnreportedCrashes(file, crashes, error))
        log::Error("ANALYTICS: ", file.string(), ": ", error);
    for (const services::AnalyticsRecord& c : crashes)
        log::Error("CRASH REPORT: the run of ", c.time, " ended with an ", c.name, ": ", c.detail);
    services::InstallCrashHandler(file);
    services::InstallAnalytics(std::make_unique<services::LocalAnalytics>(file));
}

void StopAdServices() {
    services::InstallAds(nullptr);
    services::InstallAnalytics(nullptr);
}

int ListAnalytics(const Options& o) {
    std::filesystem::path file = services::AnalyticsFilePath(ResolveDataDir(o.dataDir));
    std::vector<services::AnalyticsRecord> records;
    std::string error;
    // An unreadable store returns 1, while an empty one is a normal result and returns 0.
    if (!services::ReadAnalytics(file, records, error)) {
        std::fprintf(stderr, "digdrop: %s: %s\n", file.string().c_str(), error.c_str());
        return 1;
    }
    if (records.empty()) std::printf("no analytics recorded\n");
    for (const services::AnalyticsRecord& r : records)
        std::printf("%s %s %s%s%s\n", r.time.c_str(), r.kind.c_str(), r.name.c_str(),
                    r.detail.empty() ? "" : " ", r.detail.c_str());
    return 0;
}

}  // namespace dd::cli
