#pragma once
// The pop-ups the advertising rules open (rate, share, gift box, watch-to-unlock, menu ad, the
// social panel). They live in the pop-up room, which depends on this one, so each page puts its
// open and close operations in its slot when it is created; the slot empties itself when the page
// is destroyed. Opening an empty slot is skipped with a log line, as for any missing optional
// collaborator. Main thread only.
#include <functional>
#include <string_view>

#include "platform/core/component.h"

enum class AdPopUp { Rate, Share, GiftBox, WatchToUnlock, MenuAd, SocialBtns, MoreGames, Count };

std::string_view AdPopUpName(AdPopUp which);

// Fills `which` for as long as `owner` lives. A later call replaces an earlier one.
void SetPopUpSlot(AdPopUp which, dd::Ref<dd::Component> owner, std::function<void()> open,
                  std::function<void()> close = {});
// True while the slot's owner is alive.
bool HasPopUp(AdPopUp which);
// Runs the slot's open (or close) operation; false, with a log line, when the slot is empty.
bool OpenPopUp(AdPopUp which);
bool ClosePopUp(AdPopUp which);
