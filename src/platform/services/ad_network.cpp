#include "platform/services/ad_network.h"

namespace dd::services {
namespace {

// Fails every load at once: the network used before one is installed.
class NoNetwork final : public AdNetwork {
    template <class Base, class Events>
    class Ad final : public Base {
    public:
        explicit Ad(Events events) : events_(std::move(events)) {}
        void Load() override {
            // Runs inside Load() on the caller's thread, so the failure arrives before Load()
            // returns. An unset handler is skipped.
            if (events_.failedToLoad)
                events_.failedToLoad(AdError{AdErrorCode::Internal, "no ad network"});
        }
        bool IsLoaded() const override { return false; }
        void Show() override {}
        std::string ToString() const override { return "no ad network"; }

    private:
        Events events_;
    };
    class Banner final : public BannerView {
    public:
        explicit Banner(BannerEvents events) : events_(std::move(events)) {}
        void Load() override {
            if (events_.failedToLoad)
                events_.failedToLoad(AdError{AdErrorCode::Internal, "no ad network"});
        }
        void Show() override {}
        void Hide() override {}
        std::string ToString() const override { return "no ad network"; }

    private:
        BannerEvents events_;
    };

public:
    void SetRequestConfiguration(const RequestConfiguration&) override {}
    void Initialize(std::function<void()> onComplete) override {
        // Completes during the call, so start-up code waiting for this callback goes on without a
        // real network.
        if (onComplete) onComplete();
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&,
                                                       InterstitialEvents events) override {
        return std::make_unique<Ad<InterstitialAd, InterstitialEvents>>(std::move(events));
    }
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string&, RewardedEvents events) override {
        return std::make_unique<Ad<RewardedAd, RewardedEvents>>(std::move(events));
    }
    std::unique_ptr<BannerView> CreateBanner(const std::string&, BannerSize, BannerPosition,
                                             BannerEvents events) override {
        return std::make_unique<Banner>(std::move(events));
    }
};

std::unique_ptr<AdNetwork>& InstalledNetwork() {
    // Built on first use, so the slot is never empty, even when Ads() runs before any install.
    static std::unique_ptr<AdNetwork> network = std::make_unique<NoNetwork>();
    return network;
}

}  // namespace

std::string AdError::ToString() const {
    return "Code " + std::to_string(int(code)) + ": " + message;
}

AdNetwork& Ads() {
    return *InstalledNetwork();
}

void InstallAds(std::unique_ptr<AdNetwork> network) {
    // The old network is destroyed here, so a reference kept from an earlier Ads() call no longer
    // holds.
    InstalledNetwork() = network ? std::move(network) : std::make_unique<NoNetwork>();
}

}  // namespace dd::services
