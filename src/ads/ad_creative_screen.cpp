/*
 * Shows one ad card at a time and stops the game clock while it is up. ShowCreative stores the
 * request and start time, Update measures elapsed time, grants the reward once and decides whether
 * the card may end, and Close hands the result back through the request's closed callback. SetUp
 * is the single place that changes card visibility and time scale together, so both stay in step.
 */
#include "ads/ad_creative_screen.h"

#include <cmath>

#include "ads/show_object.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/services/ad_overrides.h"
#include "platform/ui/widgets.h"

void AdCreativeScreen::Awake() {
    if (Instance && Instance.get() != this) return;
    Instance = this;
    dd::services::SetCreativeScreen(dd::Ref<dd::Component>(this), this);
    ShowObject(AdCreative, false);
    ShowObject(AdBanner, false);
}

void AdCreativeScreen::OnDestroy() {
    if (Instance.get() != this) return;
    // Destroyed with a card up, the screen would otherwise leave the game frozen at time scale 0.
    if (up_) dd::Time::SetTimeScale(savedTimeScale_);
    dd::services::SetCreativeScreen({}, nullptr);
    Instance = nullptr;
}

void AdCreativeScreen::SetUp(bool up) {
    // Without this return, a second card shown over the first would save the current scale of 0
    // and later restore that.
    if (up == up_) return;
    up_ = up;
    if (up) {
        savedTimeScale_ = dd::Time::timeScale();
        dd::Time::SetTimeScale(0);
    } else {
        dd::Time::SetTimeScale(savedTimeScale_);
    }
    ShowObject(AdCreative, up);
}

void AdCreativeScreen::ShowCreative(dd::services::CreativeRequest request) {
    request_ = std::move(request);
    rewardGiven_ = false;
    shownAt_ = dd::Time::unscaledTime();
    SetUp(true);
    Refresh();
}

// Withdraws the card without calling the request's closed callback, unlike Close().
void AdCreativeScreen::HideCreative() {
    request_ = {};
    SetUp(false);
}

void AdCreativeScreen::SetBannerVisible(bool visible) {
    ShowObject(AdBanner, visible);
}

bool AdCreativeScreen::OwnsBackKey() {
    AdCreativeScreen* s = Instance.get();
    return s && (s->up_ || s->backClosedFrame_ == dd::Time::frameCount());
}

bool AdCreativeScreen::Closable() const {
    using Kind = dd::services::CreativeRequest::Kind;
    return request_.kind == Kind::Rewarded ||
           dd::Time::unscaledTime() - shownAt_ >= request_.closeDelay;
}

void AdCreativeScreen::Close() {
    if (!up_ || !Closable()) return;
    // Moved out first: the callbacks may show the next creative.
    dd::services::CreativeRequest done = std::move(request_);
    request_ = {};
    // The clock is restored before the callback, so a card shown from inside it saves the game's
    // real scale.
    SetUp(false);
    if (done.closed) done.closed();
}

void AdCreativeScreen::Update() {
    if (!up_) return;
    using Kind = dd::services::CreativeRequest::Kind;
    double elapsed = dd::Time::unscaledTime() - shownAt_;
    bool rewarded = request_.kind == Kind::Rewarded;
    if (rewarded && !rewardGiven_ && elapsed >= request_.countdown) {
        rewardGiven_ = true;
        if (request_.rewardReached) request_.rewardReached();
    }
    Refresh();
    const bool closable = Closable();
    if (dd::Input::GetBackKeyDown() && closable) {
        // Recorded before Close() clears up_, so OwnsBackKey stays true for the rest of this
        // frame.
        backClosedFrame_ = dd::Time::frameCount();
        Close();
        return;
    }
    switch (dd::services::AdOverride().viewing) {
        case dd::services::AdViewing::Player:
            break;
        case dd::services::AdViewing::WatchToEnd:
            // An interstitial ends once its close delay is over, while a rewarded card is always
            // closable and so must also wait for its reward.
            if (closable && (!rewarded || rewardGiven_)) Close();
            break;
        case dd::services::AdViewing::CloseEarly:
            if (closable) Close();
            break;
    }
}

void AdCreativeScreen::Refresh() {
    using Kind = dd::services::CreativeRequest::Kind;
    bool rewarded = request_.kind == Kind::Rewarded;
    double elapsed = dd::Time::unscaledTime() - shownAt_;
    ShowObject(AdClose, Closable());
    if (dd::Text* t = title.get()) t->text = rewarded ? "Reward video" : "Advertisement";
    if (dd::Text* c = countdown.get()) {
        if (!rewarded && elapsed < request_.closeDelay)
            c->text = "You can close this ad in " +
                      std::to_string(int(std::ceil(request_.closeDelay - elapsed)));
        else if (!rewarded)
            c->text = "Sandbox ad";
        else if (rewardGiven_)
            c->text = "Reward earned";
        else
            c->text = "Reward in " + std::to_string(int(std::ceil(request_.countdown - elapsed)));
    }
}
