#pragma once
// Which reward pop-ups are open right now (daily gift, offline earnings, welcome gift, coins
// added, gift box). The menu ad never opens over one of them, so each reward page tells this
// board when it opens and closes (AnnounceRewardPopUp in popups/popup_common.h does it).
// A page that is destroyed while open stops counting by itself. Main thread only.
#include "platform/core/component.h"

void SetRewardPopUpOpen(dd::Ref<dd::Component> page, bool open);
// True while a reward page that said it opened is alive and has not said it closed.
bool IsAnyRewardPopUpOpen();
