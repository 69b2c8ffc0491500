#pragma once
// Which reward pop-ups are open right now (daily gift, offline earnings, welcome gift, coins
// added, gift box). The menu ad never opens over one of them, so each reward page tells this
// board when it opens and closes:
//   SetRewardPopUpOpen(this, true);   // in its Open
//   SetRewardPopUpOpen(this, false);  // in its Close
// A page that is destroyed while open stops counting by itself. Main thread only.
#include <string_view>

#include "platform/core/component.h"

void SetRewardPopUpOpen(dd::Ref<dd::Component> page, bool open);
// True while a reward page that said it opened is alive and has not said it closed.
bool IsAnyRewardPopUpOpen();

// Announces "popup <className> open" or "... close" (platform/core/report_line.h).
void ReportPopUp(std::string_view className, bool open);
