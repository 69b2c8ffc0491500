#include <cstdio>
#include <ctime>
#include <filesystem>

#include "cli/game_setup.h"
#include "platform/prefs/data_dir.h"
#include "platform/services/notifications.h"

namespace dd::cli {
namespace {
std::string DueText(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
}  // namespace

// One line per reminder, tab-separated: id, due time (UTC), delay as scheduled, title, message.
// The message is printed as stored, so its leading space shows after the tab.
int ListNotifications(const Options& options) {
    std::filesystem::path file = services::NotificationsFilePath(ResolveDataDir(options.dataDir));
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {  // listing never creates a store
        std::printf("no reminders scheduled\n");
        return 0;
    }
    auto store = services::OpenNotificationStore(file);
    if (!store) {
        std::fprintf(stderr, "digdrop: cannot read %s\n", file.c_str());
        return 1;
    }
    auto list = store->List();
    if (list.empty()) {
        std::printf("no reminders scheduled\n");
        return 0;
    }
    std::printf("id\tdue\tdelay\ttitle\tmessage\n");
    for (const auto& n : list)
        std::printf("%d\t%s\t+%dh\t%s\t%s\n", n.params.id, DueText(n.due).c_str(),
                    n.params.delayHours, n.params.title.c_str(), n.params.message.c_str());
    return 0;
}

}  // namespace dd::cli
