/*
 * Chooses at most one reward page after the first menu start of a run. Start schedules a single
 * delayed call, and OpenRewardPage tries the welcome gift, the daily gift and offline earnings in
 * that order, using the spans DateController reports.
 */
#include "popups/menu_rewards.h"

#include <algorithm>
#include <optional>

#include "platform/core/log.h"
#include "popups/daily_gift_page.h"
#include "popups/date_controller.h"
#include "popups/offline_earnings_page.h"
#include "popups/welcome_gift_page.h"

void MenuRewards::Start() {
    if (handledThisRun) return;
    // Static and set before the delay runs out, so a menu loaded again does not schedule a second
    // choice.
    handledThisRun = true;
    Invoke(&MenuRewards::OpenRewardPage, delay);
}

namespace {
// A stamp that pays nothing this time; the caller renews it, so it counts again from now.
void SayRenewed(const char* what, const char* why) {
    dd::log::Warn("MenuRewards: the ", what, " stamp ", why, "; it counts from now");
}
}  // namespace

void MenuRewards::OpenRewardPage() {
    if (WelcomeGiftPage::IsOffered() && WelcomeGiftPage::instance) {
        WelcomeGiftPage::instance->Open();
        return;
    }
    DateController* dates = DateController::Instance.get();
    if (!dates) return;
    const std::optional<TimeSpan> daily = dates->GetTimeSpanDifference_DailyGift();
    // An unusable daily stamp does not end the search. `daily` keeps its old value after the
    // renewal, so a stamp in the future still makes `away` negative below and nothing is paid this
    // time.
    if (!daily) {
        SayRenewed("daily gift", "is damaged");
        dates->SetDailyGiftLastTime();
    } else if (daily->ticks < 0) {
        SayRenewed("daily gift", "is in the future");
        dates->SetDailyGiftLastTime();
    } else if (daily->TotalHours() >= 24) {
        if (DailyGiftPage::Instance) DailyGiftPage::Instance->Open();
        return;
    }

    const std::optional<TimeSpan> offline = dates->GetTimeSpanDifference_OfflineEarnings();
    if (!offline) {
        SayRenewed("offline earnings", "is damaged");
        dates->SetOfflineEarningLastTime();
        return;
    }
    const std::optional<TimeSpan> left = dates->GetTimeSpanDifference_GameLeft();
    // Away since the latest of the three moments: the shortest span.
    double away = offline->TotalHours();
    // With spans of 30 h offline, 20 h daily and 3.5 h left, `away` ends as 3.5 and the page opens
    // with that.
    if (daily) away = std::min(away, daily->TotalHours());
    if (left) away = std::min(away, left->TotalHours());
    if (away < 0) {
        // Only stamps that are themselves in the future are renewed; a daily one was already
        // renewed above.
        if (offline->ticks < 0) {
            SayRenewed("offline earnings", "is in the future");
            dates->SetOfflineEarningLastTime();
        }
        if (left && left->ticks < 0) {
            SayRenewed("game left", "is in the future");
            DateController::SetGameLeftLastTime();
        }
        return;
    }
    if (away >= 1 && OfflineEarningsPage::Instance) OfflineEarningsPage::Instance->Open(away);
}
