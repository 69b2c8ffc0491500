#pragma once
// Keeps, in the preferences, the moment each timed reward page was last opened, and answers how
// long ago that was. Moments are stored in the form of date_stamp.h, read with dd::wall_clock.
//
//   key                        default when absent
//   "DailyGiftLastTime"        now (a span of about zero)
//   "OfflineEarningsLastTime"  now
//   "GameLeftLastTime"         none: when the player last quit the game or sent it to the
//                              background (LeaveStamp writes it)
//
// On a first launch (no "OfflineEarningsLastTime") the first two are written when the controller
// starts; later launches leave them alone there.
#include <optional>

#include "platform/core/component.h"
#include "popups/date_stamp.h"

class DateController : public dd::Component {
public:
    static inline dd::Ref<DateController> Instance;

    // ---- state ----
    dd::wall_clock::Clock::time_point currentDate_DailyGift{};        // at the last daily query
    dd::wall_clock::Clock::time_point currentDate_OfflineEarnings{};  // at the last offline query

    void SetDailyGiftLastTime();
    void SetOfflineEarningLastTime();
    static void SetGameLeftLastTime();
    // Now minus the stored moment; none (and a log line) when the stored text is not a date value.
    // Nothing is rewritten either way.
    std::optional<TimeSpan> GetTimeSpanDifference_DailyGift();
    std::optional<TimeSpan> GetTimeSpanDifference_OfflineEarnings();
    // Now minus the moment the game was last left, when one is stored and can be read.
    std::optional<TimeSpan> GetTimeSpanDifference_GameLeft();

    void Awake() override;
    void Start() override;
};
