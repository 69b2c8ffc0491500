#pragma once
// Decides, at the first menu arrival of a run, which reward page opens, if any; at most one:
//   1. the welcome gift on the very first launch (WelcomeGiftPage::IsFirstLaunch);
//   2. else the daily gift when 24 hours or more have passed since "DailyGiftLastTime";
//   3. else offline earnings when an hour or more has passed since "OfflineEarningsLastTime",
//      opened with those hours.
// The choice is made `delay` seconds after the menu starts (the menu shows first, then the page
// slides in; scripted runs can move the clock before it). A stamp that cannot be read is renewed,
// with a log line, so it offers nothing this time and counts again from now. Later menu arrivals
// of the same run open nothing.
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
