#pragma once
// The sandbox ad network: serves every request on its own worker thread after a latency, fills a
// share of them and fails the others with a mix of errors, and raises every event on that thread.
// Its creatives are drawn by the game through the CreativeScreen installed below: a full-screen
// card for interstitials (closable after a short wait) and rewarded videos (a countdown to the
// reward, closable at any time), and a strip at the bottom for the banner.
//
// Time is the engine's unscaled clock handed to Advance(): a request made at t is served by the
// first Advance(now >= t + latency), on the worker, before Advance returns. So a headless run,
// whose clock moves in fixed steps, stays repeatable for a seed, while every event still comes
// from another thread.
//
// Live overrides (AdOverride(), ad_overrides.h) are read at every Load.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/ad_network.h"

namespace dd::services {

struct SandboxAdSettings {
    float fillRate = 1;          // share of requests that fill, [0, 1]
    float latencySeconds = 0.6;  // from Load to the loaded or failed event, [0, 30]
    // Weights of the errors a request that does not fill fails with; empty means all "no fill".
    std::map<AdErrorCode, float> errors;
    float interstitialCloseDelay = 2.5;  // seconds before the close button shows, [0, 30]
    float rewardedCountdown = 5;         // seconds of video before the reward, [0, 60]
    uint32_t seed = 1;                   // the network's own random draws
};

// Reads content/settings/sandbox_ads.json. A missing, damaged or out-of-range field keeps its
// default and is reported as "SANDBOX ADS: <file>: field '<name>': ..." (logged at error level and
// appended to `problems` when given). Never throws.
SandboxAdSettings LoadSandboxAdSettings(const std::filesystem::path& file,
                                        std::vector<std::string>* problems = nullptr);
SandboxAdSettings ParseSandboxAdSettings(std::string_view jsonText, std::string_view sourceName,
                                         std::vector<std::string>* problems = nullptr);

// What the game draws for the sandbox. Main thread only.
struct CreativeRequest {
    enum class Kind { Interstitial, Rewarded } kind = Kind::Interstitial;
    float closeDelay = 0;  // interstitial: seconds before it may be closed
    float countdown = 0;   // rewarded: seconds to the reward
    // Call once each, on the main thread. `rewardReached` only for a rewarded video, and only when
    // the countdown ran out before the close.
    std::function<void()> rewardReached;
    std::function<void()> closed;
};

class CreativeScreen {
public:
    virtual ~CreativeScreen() = default;
    // At most one creative is up at a time; a new one replaces the old (which is not closed).
    virtual void ShowCreative(CreativeRequest request) = 0;
    virtual void HideCreative() = 0;
    virtual void SetBannerVisible(bool visible) = 0;
};

// The screen stays installed for as long as `owner` lives. Without a screen, a shown creative plays
// out at once: a rewarded video is watched to the reward and closed.
void SetCreativeScreen(Ref<Component> owner, CreativeScreen* screen);

class SandboxAdNetwork final : public AdNetwork {
public:
    explicit SandboxAdNetwork(SandboxAdSettings settings);
    ~SandboxAdNetwork() override;  // stops the worker; events not yet raised are dropped

    void SetRequestConfiguration(const RequestConfiguration& config) override;
    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId,
                                                       InterstitialEvents events) override;
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId,
                                               RewardedEvents events) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                             BannerPosition position, BannerEvents events) override;
    void Advance(double now) override;

    const SandboxAdSettings& settings() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace dd::services
