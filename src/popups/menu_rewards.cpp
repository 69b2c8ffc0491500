#include "popups/menu_rewards.h"

#include <algorithm>
#include <optional>

#include "ads/ad_manager.h"
#include "platform/core/log.h"
#include "popups/daily_gift_page.h"
#include "popups/date_controller.h"
#include "popups/offline_earnings_page.h"
#include "popups/welcome_gift_page.h"

void MenuRewards::Start() {
    waiting_ = true;
}

void MenuRewards::Update() {
    if (!waiting_) return;
    // The launch interstitial comes first: a reward page opened before it would be covered.
    if (AdManager::instance && AdManager::instance->LaunchAdPending()) return;
    waiting_ = false;
    Invoke(&MenuRewards::OpenNext, delay);
}

void MenuRewards::OpenNext() {
    // Counted here, not at the arrival: a player who leaves the menu before its turn still gets
    // the reward page at the next arrival.
    const bool first = !handledThisRun;
    handledThisRun = true;
    const bool opened = first && OpenRewardPage();
    if (!opened && AdManager::instance) AdManager::instance->OfferMenuAd();
}

namespace {
// A stamp that pays nothing this time; the caller renews it, so it counts again from now.
void SayRenewed(const char* what, const char* why) {
    dd::log::Warn("MenuRewards: the ", what, " stamp ", why, "; it counts from now");
}
}  // namespace

bool MenuRewards::OpenRewardPage() {
    if (WelcomeGiftPage::IsOffered() && WelcomeGiftPage::instance) {
        WelcomeGiftPage::instance->Open();
        return true;
    }
    DateController* dates = DateController::Instance.get();
    if (!dates) return false;
    const std::optional<TimeSpan> daily = dates->GetTimeSpanDifference_DailyGift();
    if (!daily) {
        SayRenewed("daily gift", "is damaged");
        dates->SetDailyGiftLastTime();
    } else if (daily->ticks < 0) {
        SayRenewed("daily gift", "is in the future");
        dates->SetDailyGiftLastTime();
    } else if (daily->TotalHours() >= 24) {
        if (!DailyGiftPage::Instance) return false;
        DailyGiftPage::Instance->Open();
        return true;
    }

    const std::optional<TimeSpan> offline = dates->GetTimeSpanDifference_OfflineEarnings();
    if (!offline) {
        SayRenewed("offline earnings", "is damaged");
        dates->SetOfflineEarningLastTime();
        return false;
    }
    const std::optional<TimeSpan> left = dates->GetTimeSpanDifference_GameLeft();
    // Away since the latest of the three moments: the shortest span.
    double away = offline->TotalHours();
    if (daily) away = std::min(away, daily->TotalHours());
    if (left) away = std::min(away, left->TotalHours());
    if (away < 0) {
        if (offline->ticks < 0) {
            SayRenewed("offline earnings", "is in the future");
            dates->SetOfflineEarningLastTime();
        }
        if (left && left->ticks < 0) {
            SayRenewed("game left", "is in the future");
            DateController::SetGameLeftLastTime();
        }
        return false;
    }
    if (away < 1 || !OfflineEarningsPage::Instance) return false;
    OfflineEarningsPage::Instance->Open(away);
    return true;
}
