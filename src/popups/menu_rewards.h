#pragma once
// Decides, at the first menu arrival of a run, which reward page opens, if any; at most one:
//   1. the welcome gift until it has been claimed (WelcomeGiftPage::IsOffered);
//   2. else the daily gift when 24 hours or more have passed since "DailyGiftLastTime";
//   3. else offline earnings when an hour or more has passed since the player was last in the
//      game: the latest of "OfflineEarningsLastTime", "DailyGiftLastTime" (the daily gift's
//      opening) and "GameLeftLastTime" (the game quit or sent to the background), opened with
//      those hours. One absence pays one page: the daily gift's opening ends it for both.
// The choice is made `delay` seconds after the menu starts (the menu shows first, then the page
// slides in; scripted runs can move the clock before it). A stamp that cannot be read, or lies in
// the future (the clock was set back), is renewed with a log line: it pays nothing this time and
// counts again from now. So a clock set back pays nothing, and a clock set forward pays at most
// one page, whatever the jump. Later menu arrivals of the same run open nothing.
#include "platform/core/component.h"

class MenuRewards : public dd::Component {
public:
    // ---- set in the scene ----
    float delay = 0.5f;  // seconds of game time

    // True once this run's first menu arrival has been handled.
    static inline bool handledThisRun = false;

    // Opens the page, see above.
    void OpenRewardPage();

    void Start() override;
};
