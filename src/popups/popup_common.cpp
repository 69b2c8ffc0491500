/*
 * Carries what the pop-ups do beyond their own logic: report lines, entry tweens and calls to the
 * advertising manager. Video requests, reward amounts and toasts check AdManager::instance first
 * and have a fallback (false, default amounts, a report line), so the pages also run without a
 * manager.
 */
#include "popups/popup_common.h"

#include <string>

#include "ads/ad_manager.h"
#include "flow/wallet.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report_line.h"
#include "platform/prefs/player_prefs.h"
#include "popups/popup_state.h"

void AnnouncePopUp(std::string_view className, bool open) {
    dd::report::Line("popup " + std::string(className) + (open ? " open" : " close"));
}

void AnnounceRewardPopUp(dd::Component& page, std::string_view className, bool open) {
    SetRewardPopUpOpen(&page, open);
    AnnouncePopUp(className, open);
}

void SlideIn(dd::ObjectRef panel, glm::vec3 rest, dd::Axes from) {
    if (!panel) return;
    // A slide still running would go on moving the panel, so it is stopped first; the rest
    // position is set before MoveFrom because the tween ends where the panel then stands.
    dd::StopTween(*panel, dd::TweenKind::Move);
    panel->transform().SetLocalPosition(rest);
    dd::MoveFrom(*panel, from,
                 {.time = 0.4f, .ease = dd::EaseType::spring, .space = dd::Space::Self});
}

void ScaleInButton(dd::ObjectRef button, float delay) {
    if (!button) return;
    dd::StopTweens(*button);
    button->transform().SetLocalScale({1, 1, 1});
    dd::ScaleFrom(*button, {.x = 0.0f, .y = 0.0f},
                  {.time = 0.5f, .delay = delay, .ease = dd::EaseType::spring});
}

void GrowButton(dd::ObjectRef button, float delay) {
    if (!button) return;
    dd::StopTweens(*button);
    // The zero scale is set here and not left to the tween, so the button stays invisible through
    // the whole delay.
    button->transform().SetLocalScale({0, 0, 0});
    dd::ScaleTo(*button, glm::vec3(1, 1, 1),
                {.time = 0.5f, .delay = delay, .ease = dd::EaseType::spring});
}

void RequestRewardVideo(dd::Component& owner, std::function<void(bool)> done) {
    if (!AdManager::instance) {
        dd::log::Info("RRRR no advertising manager: no reward video");
        done(false);
        return;
    }
    // The video may end after the page is gone; the reference then tests false and the answer is
    // dropped.
    dd::Ref<dd::Component> alive = &owner;
    AdManager::instance->ShowRewardVideoWithCallback(
        [alive, done = std::move(done)](bool rewarded) {
            if (alive) done(rewarded);
        });
}

RewardAmounts Rewards() {
    return AdManager::instance ? AdManager::instance->Rewards() : RewardAmounts{};
}

void Toast(const std::string& msg) {
    if (AdManager::instance)
        AdManager::instance->ShowToast(msg);
    else  // the advertising manager's toast line reports itself; without it, say what it would show
        dd::report::Line("toast " + msg);
}

void CreditWithToast(int coins) {
    CreditCoins(coins);
    Toast(std::to_string(coins) + " coins added successfully");
}

int AdvanceStoredPosition(const char* key, int count) {
    const int last = dd::PlayerPrefs::GetInt(key, -1);
    int next = 0;
    // With a count of 3, a stored 1 gives 2, a stored 2 wraps to 0, and a stored 3 is refused and
    // gives 0. Refusing large values first also keeps last + 1 from overflowing.
    if (last < -1 || last >= count)
        dd::log::Warn("\"", key, "\" holds ", last, ", outside the ", count,
                      " positions; starting from the first");
    else
        next = last + 1 >= count ? 0 : last + 1;
    dd::PlayerPrefs::SetInt(key, next);
    return next;
}
