/*
 * Passes each line to the registered listeners, kept in one list and identified by increasing
 * tokens.
 */
#include "platform/core/report_line.h"

#include <algorithm>
#include <vector>

namespace dd::report {
namespace {
struct Entry {
    int token;
    Listener listener;
};
std::vector<Entry> listeners;
int nextToken = 1;
}  // namespace

void Line(std::string_view line) {
    std::string text(line);
    std::vector<Entry> snapshot = listeners;  // a listener may add or remove listeners
    // A listener removed during this loop still gets the line, because the snapshot holds its own
    // copy.
    for (auto& e : snapshot) e.listener(text);
}

int AddListener(Listener listener) {
    listeners.push_back({nextToken, std::move(listener)});
    return nextToken++;
}

void RemoveListener(int token) {
    std::erase_if(listeners, [&](const Entry& e) { return e.token == token; });
}

}  // namespace dd::report
