#pragma once
// The advertising network as the game's adapter sees it: a request configuration, initialisation,
// and one object per ad (interstitial, rewarded video, banner) created for a unit id with its
// event handlers, then loaded, queried, shown, hidden and destroyed.
//
// Threads: every operation is called on the main thread. The handlers given at creation are
// called on the network's own thread (or, for some implementations, during the call that caused
// them): they must only hand the event over, for example through Engine::sharedQueue(). Once an
// ad object is destroyed its handlers are not called again, but an event handed over just before
// may still be waiting in the hand-over, so the receiving side must tolerate a late one.
//
// The installed network is reached through dd::services::Ads(); the command line installs the
// sandbox network (sandbox_ad_network.h). Before anything is installed, every load fails with
// "no ad network".
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dd::services {

// Error codes as the network reports them.
enum class AdErrorCode { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
    // "Code 3: No fill." - the form that is logged.
    std::string ToString() const;
};

struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

enum class ChildDirectedTreatment { Unspecified, Yes, No };

struct RequestConfiguration {
    ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct InterstitialEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> closed;
};

struct RewardedEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdReward&)> earned;
    std::function<void()> closed;
};

struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opened;  // the player tapped the banner
    std::function<void()> closed;  // the player came back from what the tap opened
};

enum class BannerSize { Standard };  // 320 x 50 units of the device
enum class BannerPosition { Bottom };

// A full-screen ad. Destroying the object destroys the ad (and takes it off the screen).
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    // Requests a creative with a default request (no targeting). Loaded or failed follows.
    virtual void Load() = 0;
    // True from the loaded event until the ad is shown.
    virtual bool IsLoaded() const = 0;
    // Shows the loaded creative over the game.
    virtual void Show() = 0;
    virtual std::string ToString() const = 0;
};
class InterstitialAd : public FullScreenAd {};
class RewardedAd : public FullScreenAd {};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual std::string ToString() const = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;
    // Requests may be made before `onComplete` has run; it is called on the network's thread.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId,
                                                               InterstitialEvents events) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId,
                                                       RewardedEvents events) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                     BannerPosition position,
                                                     BannerEvents events) = 0;
    // Main thread, once a frame: `now` is the engine's unscaled clock in seconds. A network that
    // serves requests after a latency serves those due by `now` before this returns. Cheap when
    // nothing is due.
    virtual void Advance(double /*now*/) {}
};

AdNetwork& Ads();
// Replaces the installed network (nullptr restores the one that never fills). Not while ad
// objects of the old one are alive.
void InstallAds(std::unique_ptr<AdNetwork> network);

}  // namespace dd::services
