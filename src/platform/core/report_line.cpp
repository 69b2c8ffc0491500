#include "platform/core/report_line.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine_local.h"

namespace dd::report {
namespace {
struct Entry {
    int token;
    Listener listener;
};
struct ReportListeners {
    std::vector<Entry> entries;
    int nextToken = 1;
};
// Each engine of its own state hears its own lines.
ReportListeners& CurrentListeners() {
    static ReportListeners listeners;
    static const bool kept = KeepPerEngine(listeners);
    (void)kept;
    return listeners;
}
// Kept from the start, before any engine of its own can exist.
[[maybe_unused]] const bool reportListenersKept = (CurrentListeners(), true);
}  // namespace

void Line(std::string_view line) {
    std::string text(line);
    std::vector<Entry> snapshot =
        CurrentListeners().entries;  // a listener may add or remove listeners
    for (auto& e : snapshot) e.listener(text);
}

int AddListener(Listener listener) {
    ReportListeners& l = CurrentListeners();
    l.entries.push_back({l.nextToken, std::move(listener)});
    return l.nextToken++;
}

void RemoveListener(int token) {
    std::erase_if(CurrentListeners().entries, [&](const Entry& e) { return e.token == token; });
}

}  // namespace dd::report
