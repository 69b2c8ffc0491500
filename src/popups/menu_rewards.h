#pragma once
// The menu's queue, so that nothing covers anything: on each menu visit it waits until the launch
// ad's moment has passed (the launch ad comes first), then `delay` seconds of game time (an ad
// card stops that clock, so the wait resumes when it closes), and then opens at most one page:
//   - at the first menu visit of a run that gets its turn, one reward page, if any is due:
//     1. the welcome gift until it has been claimed (WelcomeGiftPage::IsOffered);
//     2. else the daily gift when 24 hours or more have passed since "DailyGiftLastTime";
//     3. else offline earnings when an hour or more has passed since the player was last in the
//        game: the latest of "OfflineEarningsLastTime", "DailyGiftLastTime" (the daily gift's
//        opening) and "GameLeftLastTime" (the game quit or sent to the background), opened with
//        those hours. One absence pays one page: the daily gift's opening ends it for both.
//   - on a visit that opened no reward page, the menu ad (AdManager::OfferMenuAd: once a run).
// Scripted runs can move the clock before the choice. A stamp that cannot be read, or lies in
// the future (the clock was set back), is renewed with a log line: it pays nothing this time and
// counts again from now. So a clock set back pays nothing, and a clock set forward pays at most
// one page, whatever the jump. Later menu visits of the same run open no reward page (a visit
// left before its turn does not count).
#include "platform/core/component.h"

class MenuRewards : public dd::Component {
public:
    // ---- set in the scene ----
    float delay = 0.5f;  // seconds of game time

    // True once a menu visit of this run has had its turn for a reward page.
    static inline bool handledThisRun = false;

    // Opens the reward page, see above; true when one opened.
    bool OpenRewardPage();
    // This visit's one page: the reward page at the run's first turn, else the menu ad.
    void OpenNext();

    void Start() override;
    void Update() override;

private:
    bool waiting_ = false;  // for the launch ad's moment
};
