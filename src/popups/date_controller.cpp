/*
 * Writes the current time under one of three preference keys and measures how long ago that was.
 * Writes go through StoreNow and reads through SpanSince, so both sides share the encoding of
 * date_stamp.h. MenuRewards compares the spans to choose a page, and the timed pages renew their
 * own stamps as they open.
 */
#include "popups/date_controller.h"

#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

namespace {

constexpr const char* kDailyKey = "DailyGiftLastTime";
constexpr const char* kOfflineKey = "OfflineEarningsLastTime";
constexpr const char* kLeftKey = "GameLeftLastTime";

void StoreNow(const char* key) {
    dd::PlayerPrefs::SetString(key, EncodeLocalDate(dd::wall_clock::Now()));
}

// `current` is set even when the result is none. A stamp stored at 10:00 and read at 12:30 the
// same day gives 90000000000 ticks, which is 9000 s, 150 min or 2.5 h.
std::optional<TimeSpan> SpanSince(const char* key, dd::wall_clock::Clock::time_point& current) {
    current = dd::wall_clock::Now();
    const std::string text = dd::PlayerPrefs::GetString(key, EncodeLocalDate(current));
    const auto old = DecodeLocalDate(text);
    if (!old) {
        dd::log::Error("DateController: \"", key, "\" holds ", dd::log::Quoted(text),
                       ", not a date value");
        return std::nullopt;
    }
    const TimeSpan span = LocalSpan(*old, current);
    dd::log::Info("DateController: ", key, " old ", LocalDateText(*old), " now ",
                  LocalDateText(current), " span ", span.ticks, " ticks = ", span.TotalSeconds(),
                  " s = ", span.TotalMinutes(), " min = ", span.TotalHours(), " h");
    return span;
}

}  // namespace

void DateController::Awake() {
    Instance = this;
}

void DateController::Start() {
    if (dd::PlayerPrefs::HasKey(kOfflineKey)) {
        dd::log::Info("---------------- Timings already saved");
        return;
    }
    dd::log::Info("------------------- Saving timings for the first time");
    SetOfflineEarningLastTime();
    SetDailyGiftLastTime();
}

void DateController::SetDailyGiftLastTime() {
    StoreNow(kDailyKey);
}

void DateController::SetOfflineEarningLastTime() {
    StoreNow(kOfflineKey);
}

void DateController::SetGameLeftLastTime() {
    StoreNow(kLeftKey);
}

std::optional<TimeSpan> DateController::GetTimeSpanDifference_DailyGift() {
    return SpanSince(kDailyKey, currentDate_DailyGift);
}

std::optional<TimeSpan> DateController::GetTimeSpanDifference_OfflineEarnings() {
    return SpanSince(kOfflineKey, currentDate_OfflineEarnings);
}

std::optional<TimeSpan> DateController::GetTimeSpanDifference_GameLeft() {
    // Without this test SpanSince's default would give a span of about zero, and MenuRewards,
    // which takes the shortest span, would never pay offline earnings to a player with no such
    // stamp.
    if (!dd::PlayerPrefs::HasKey(kLeftKey)) return std::nullopt;
    dd::wall_clock::Clock::time_point now;
    return SpanSince(kLeftKey, now);
}
