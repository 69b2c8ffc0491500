/*
 * Chooses the reward page for a run's first menu arrival. Start claims the run through a static
 * flag and schedules the choice; OpenRewardPage then tries the candidates in order and stops at
 * the first that is due.
 */
#include "popups/menu_rewards.h"

#include "platform/core/log.h"
#include "popups/daily_gift_page.h"
#include "popups/date_controller.h"
#include "popups/offline_earnings_page.h"
#include "popups/welcome_gift_page.h"

void MenuRewards::Start() {
    if (handledThisRun) return;
    // Static and set when scheduling, so a later menu's own component finds it set and does
    // nothing.
    handledThisRun = true;
    Invoke(&MenuRewards::OpenRewardPage, delay);
}

void MenuRewards::OpenRewardPage() {
    if (WelcomeGiftPage::IsFirstLaunch()) {
        if (WelcomeGiftPage::instance) WelcomeGiftPage::instance->Open();
        // Returns even when the page is absent: a first launch never goes on to the timed rewards.
        return;
    }
    DateController* dates = DateController::Instance.get();
    if (!dates) return;
    if (auto daily = dates->GetTimeSpanDifference_DailyGift()) {
        // At 23.9 hours this fails and the offline check below gets its turn.
        if (daily->TotalHours() >= 24) {
            if (DailyGiftPage::Instance) DailyGiftPage::Instance->Open();
            return;
        }
    } else {
        dd::log::Warn("MenuRewards: the daily gift stamp is damaged; it counts from now");
        // After the renewal, control still goes on to the offline check.
        dates->SetDailyGiftLastTime();
    }
    if (auto offline = dates->GetTimeSpanDifference_OfflineEarnings()) {
        if (offline->TotalHours() >= 1 && OfflineEarningsPage::Instance)
            OfflineEarningsPage::Instance->Open(offline->TotalHours());
    } else {
        dd::log::Warn("MenuRewards: the offline earnings stamp is damaged; it counts from now");
        dates->SetOfflineEarningLastTime();
    }
}
