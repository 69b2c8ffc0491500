#pragma once
// Draws the sandbox ad network's creatives on the launch scene's persistent canvas, over every
// scene: `AdCreative`, a full-screen card (an interstitial's close button shows after a short
// wait; a rewarded video counts down to its reward and can be closed at any time, before the end
// without the reward), and `AdBanner`, a strip at the bottom. `AdClose` is active only while the
// creative may be closed; its click is bound to Close().
//
// While a card is up the game clock stands still (as when a phone's ad covers the game), and the
// card keeps time on the unscaled clock. The back key belongs to a card that is up: it closes the
// card once the close button shows and does nothing before. The command line's and scripts' viewing
// override (services::AdOverride().viewing) can end a card by itself. Main thread only.
#include "platform/core/component.h"
#include "platform/services/sandbox_ad_network.h"

namespace dd {
class Text;
}

class AdCreativeScreen : public dd::Component, public dd::services::CreativeScreen {
public:
    static inline dd::Ref<AdCreativeScreen> Instance;

    dd::ObjectRef AdCreative;
    dd::ObjectRef AdClose;
    dd::ObjectRef AdBanner;
    dd::Ref<dd::Text> title;
    dd::Ref<dd::Text> countdown;

    // The close button's click: ends the card (with the reward if the countdown ran out).
    void Close();
    bool IsUp() const { return up_; }
    bool IsRewardVideo() const {
        return request_.kind == dd::services::CreativeRequest::Kind::Rewarded;
    }
    // A rewarded card whose countdown has run out.
    bool RewardReached() const { return rewardGiven_; }
    // True while a card is up, and in the frame the back key closed one: the game leaves that
    // back key alone (the exit dialog under the card must not open).
    static bool OwnsBackKey();

    void ShowCreative(dd::services::CreativeRequest request) override;
    void HideCreative() override;
    void SetBannerVisible(bool visible) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp(bool up);
    void Refresh();
    bool Closable() const;

    dd::services::CreativeRequest request_;
    bool up_ = false;
    bool rewardGiven_ = false;
    double shownAt_ = 0;
    long backClosedFrame_ = -1;
    float savedTimeScale_ = 1;
};
