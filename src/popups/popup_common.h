#pragma once
// What the reward pop-ups share: the report lines of opening and closing, the slide-in and
// scale-in tweens, the reward-video request, and a credit confirmed on the toast line.
#include <functional>
#include <string_view>

#include "ads/popup_slots.h"
#include "ads/reward_amounts.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

// "popup <className> open" / "... close" on the report.
void AnnouncePopUp(std::string_view className, bool open);
// The same for a pop-up that hands out coins (daily gift, offline earnings, welcome gift, coins
// added, gift box): the one place that also tells the rest of the game such a page is up (the menu
// advertisement keeps away from it).
void AnnounceRewardPopUp(dd::Component& page, std::string_view className, bool open);

// Puts `panel` at local `rest` and slides it in from the given local axes over 0.4 s (spring).
void SlideIn(dd::ObjectRef panel, glm::vec3 rest, dd::Axes from);
// Stops `button`'s tweens, sets its local scale to 1 and springs it in from x = y = 0 over 0.5 s
// after `delay` seconds.
void ScaleInButton(dd::ObjectRef button, float delay);
// The same, from a scale of 0 up to 1 (a scale-to tween).
void GrowButton(dd::ObjectRef button, float delay);

// Asks the advertising manager for a reward video; `done(rewarded)` runs once, and only while
// `owner` lives. Without an advertising manager it runs at once with false.
void RequestRewardVideo(dd::Component& owner, std::function<void(bool rewarded)> done);

// The reward amounts: the advertising manager's, or their defaults without one.
RewardAmounts Rewards();

// Credits `coins` and shows "<coins> coins added successfully" on the toast line.
void CreditWithToast(int coins);
// Shows `msg` on the toast line through the advertising manager, when there is one.
void Toast(const std::string& msg);

// Advances the stored position `key` (absent: -1) to the next of `count` (count > 0), back to 0
// after the last, stores it and returns it. A stored value outside the positions (the list got
// shorter, a damaged value, the ends of int) starts from 0 with a log line.
int AdvanceStoredPosition(const char* key, int count);

// Puts `page`'s Open and Close in the advertising manager's slot `which`, for as long as it lives.
template <class Page>
void FillPopUpSlot(AdPopUp which, Page& page) {
    dd::Ref<Page> self = &page;
    SetPopUpSlot(
        which, self,
        [self] {
            if (self) self->Open();
        },
        [self] {
            if (self) self->Close();
        });
}

// The claims of the timed reward pages (daily gift, offline earnings). `closing` is the page's
// "claimed" flag, `amount` the coins on offer.
//
// Plain claim: shows `effect`, credits RewardToWatchAnotherVideo + amount with a toast and closes
// the page 1.5 s later; no further press counts until the page opens again.
template <class Page>
void ClaimTimedReward(Page& page, bool& closing, const dd::ObjectRef& effect, int amount) {
    if (closing || !page.IsOpen()) return;
    closing = true;
    if (effect) effect->SetActive(true);
    page.Invoke(&Page::Close, 1.5f);
    CreditWithToast(Rewards().RewardToWatchAnotherVideo + amount);
}
// Double claim: a watched video doubles `amount`; either way the plain claim follows.
template <class Page>
void ClaimTimedRewardDoubled(Page& page, bool& closing, int& amount) {
    if (closing || !page.IsOpen()) return;
    RequestRewardVideo(page, [&page, &closing, &amount](bool rewarded) {
        if (closing) return;
        if (rewarded) amount *= 2;
        page.ClaimBtnClick();
    });
}
// Hides the page (and forgets a pending delayed close).
template <class Page>
void CloseRewardPage(Page& page, std::string_view className) {
    page.CancelInvoke(&Page::Close);
    if (!page.IsOpen()) return;
    page.gameObject().SetActive(false);
    AnnounceRewardPopUp(page, className, false);
}
