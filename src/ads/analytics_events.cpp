/*
 * Turns game moments into analytics events with one text parameter each. The public functions go
 * through Send, which looks up the bridge at each call, so an event raised while no bridge exists
 * is dropped, not queued.
 */
#include "ads/analytics_events.h"

#include <string>

#include "ads/firebase_controller.h"
#include "platform/core/report_line.h"

namespace {
void Send(const char* event, const char* param, const std::string& value) {
    if (FirebaseController* f = FirebaseController::Instance.get())
        f->LogFirebaseEvent(event, param, value);
}
}  // namespace

void LogLevelStart(int level) {
    Send("level_start", "level", std::to_string(level));
}
void LogLevelWin(int level) {
    Send("level_win", "level", std::to_string(level));
}
void LogLevelFail(int level) {
    Send("level_fail", "level", std::to_string(level));
}

// The report line is written even when no bridge takes the event; "banner" gives "ad banner
// shown".
void ReportAdShown(const char* format) {
    dd::report::Line(std::string("ad ") + format + " shown");
    Send("ad_shown", "format", format);
}

void LogRewardGranted() {
    Send("reward_granted", "format", "rewarded");
}
