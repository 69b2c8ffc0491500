#include "ads/ad_creative_screen.h"

#include <cmath>

#include "ads/show_object.h"
#include "platform/core/game_object.h"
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
    if (up_) dd::Time::SetTimeScale(savedTimeScale_);
    dd::services::SetCreativeScreen({}, nullptr);
    Instance = nullptr;
}

void AdCreativeScreen::SetUp(bool up) {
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

void AdCreativeScreen::HideCreative() {
    request_ = {};
    SetUp(false);
}

void AdCreativeScreen::SetBannerVisible(bool visible) {
    ShowObject(AdBanner, visible);
}

void AdCreativeScreen::Close() {
    if (!up_) return;
    using Kind = dd::services::CreativeRequest::Kind;
    double elapsed = dd::Time::unscaledTime() - shownAt_;
    if (request_.kind == Kind::Interstitial && elapsed < request_.closeDelay) return;
    // Moved out first: the callbacks may show the next creative.
    dd::services::CreativeRequest done = std::move(request_);
    request_ = {};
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
    bool closable = rewarded ? true : elapsed >= request_.closeDelay;
    switch (dd::services::AdOverride().viewing) {
        case dd::services::AdViewing::Player:
            break;
        case dd::services::AdViewing::WatchToEnd:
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
    ShowObject(AdClose, rewarded || elapsed >= request_.closeDelay);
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
