/*
 * Keeps one list of references to the open reward pages; both functions drop dead references
 * before using it, so no page has to sign off when destroyed.
 */
#include "popups/popup_state.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine_local.h"

namespace {
std::vector<dd::Ref<dd::Component>>& OpenPages() {
    static std::vector<dd::Ref<dd::Component>> pages;
    static const bool kept = dd::KeepPerEngine(pages);  // a proof's pages are its own
    (void)kept;
    return pages;
}
}  // namespace

void SetRewardPopUpOpen(dd::Ref<dd::Component> page, bool open) {
    auto& pages = OpenPages();
    // Removing the page before adding it keeps it to one entry, so a page opened twice needs just
    // one close.
    std::erase_if(pages, [&](const auto& p) { return !p || p == page; });
    if (open && page) pages.push_back(page);
}

bool IsAnyRewardPopUpOpen() {
    auto& pages = OpenPages();
    std::erase_if(pages, [](const auto& p) { return !p; });
    return !pages.empty();
}
