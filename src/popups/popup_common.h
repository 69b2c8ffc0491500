#pragma once
// What the reward pop-ups share: the report lines of opening and closing, the slide-in and
// scale-in tweens, the reward-video request, and a credit confirmed on the toast line.
#include <functional>
#include <string_view>

#include "platform/core/component.h"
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

// Credits `coins` and shows "<coins> coins added successfully" on the toast line.
void CreditWithToast(int coins);
// Shows `msg` on the toast line through the advertising manager, when there is one.
void Toast(const std::string& msg);
