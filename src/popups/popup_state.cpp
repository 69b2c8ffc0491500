/*
 * Keeps the open reward pages in one shared list, and both functions clear out destroyed pages
 * before using it.
 */
#include "popups/popup_state.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<dd::Ref<dd::Component>>& OpenPages() {
    static std::vector<dd::Ref<dd::Component>> pages;
    return pages;
}
}  // namespace

void SetRewardPopUpOpen(dd::Ref<dd::Component> page, bool open) {
    auto& pages = OpenPages();
    // Removing `page` first keeps it from being listed twice when it is announced open twice.
    std::erase_if(pages, [&](const auto& p) { return !p || p == page; });
    if (open && page) pages.push_back(page);
}

bool IsAnyRewardPopUpOpen() {
    auto& pages = OpenPages();
    std::erase_if(pages, [](const auto& p) { return !p; });
    return !pages.empty();
}
