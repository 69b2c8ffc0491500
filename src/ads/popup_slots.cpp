/*
 * Keeps one record per pop-up in an array indexed by the enum, and runs open and close requests
 * through the callbacks stored there. Lookups check the owner first, so a destroyed page's
 * callbacks may remain in the array but are not run.
 */
#include "ads/popup_slots.h"

#include <array>

#include "platform/core/engine_local.h"
#include "platform/core/log.h"

namespace {

struct Slot {
    dd::Ref<dd::Component> owner;
    std::function<void()> open, close;
};

std::array<Slot, size_t(AdPopUp::Count)>& Slots() {
    static std::array<Slot, size_t(AdPopUp::Count)> slots;
    // A static initialiser runs once, so the array is handed to KeepPerEngine on the first call
    // only.
    static const bool kept = dd::KeepPerEngine(slots);  // a proof's level fills its own
    (void)kept;
    return slots;
}

Slot* Live(AdPopUp which) {
    Slot& s = Slots()[size_t(which)];
    return s.owner ? &s : nullptr;
}

}  // namespace

std::string_view AdPopUpName(AdPopUp which) {
    switch (which) {
        case AdPopUp::Rate:
            return "RatePage";
        case AdPopUp::Share:
            return "SharePage";
        case AdPopUp::GiftBox:
            return "GiftBoxPopUp";
        case AdPopUp::WatchToUnlock:
            return "WatchToUnlockPopUp";
        case AdPopUp::MenuAd:
            return "MenuAdPage";
        case AdPopUp::SocialBtns:
            return "SocialBtnsController";
        case AdPopUp::MoreGames:
            return "OtherGameController";
        case AdPopUp::Count:
            break;
    }
    return "?";
}

// A null owner leaves the slot empty, whatever callbacks come with it.
void SetPopUpSlot(AdPopUp which, dd::Ref<dd::Component> owner, std::function<void()> open,
                  std::function<void()> close) {
    Slots()[size_t(which)] = {owner, std::move(open), std::move(close)};
}

bool HasPopUp(AdPopUp which) {
    return Live(which) != nullptr;
}

bool OpenPopUp(AdPopUp which) {
    Slot* s = Live(which);
    // A live owner without an open callback also ends here, so HasPopUp can be true while this
    // returns false.
    if (!s || !s->open) {
        dd::log::Info("---- ", AdPopUpName(which), " is not in this scene; not opened");
        return false;
    }
    s->open();
    return true;
}

bool ClosePopUp(AdPopUp which) {
    Slot* s = Live(which);
    if (!s || !s->close) return false;
    s->close();
    return true;
}
