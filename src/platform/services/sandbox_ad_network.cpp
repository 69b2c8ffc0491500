/*
 * Plays the part of an ad network on the device: a load succeeds or fails by a seeded draw after a
 * set latency, and a shown ad runs on a CreativeScreen if there is one. Each ad handle shares an
 * AdState and the network's Impl. Their calls queue timed jobs, and nothing is delivered until
 * Advance moves the clock; it then waits while a worker thread runs the due jobs, which raise the
 * events. One mutex guards the queue and the ad states, and is released while event handlers run.
 */
#include "platform/services/sandbox_ad_network.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/settings_file.h"
#include "platform/services/ad_overrides.h"
#include "platform/services/app.h"

namespace dd::services {
namespace {

// The raw pointer is only good for as long as owner holds, so it is read through Screen().
struct ScreenSlot {
    Ref<Component> owner;
    CreativeScreen* screen = nullptr;
};

ScreenSlot& Slot() {
    static ScreenSlot slot;
    return slot;
}

// Gives null when no screen was set or its owner no longer holds; each caller has to handle that.
CreativeScreen* Screen() {
    ScreenSlot& s = Slot();
    return s.owner ? s.screen : nullptr;
}

const char* ErrorText(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Internal:
            return "Internal error.";
        case AdErrorCode::InvalidRequest:
            return "Invalid request.";
        case AdErrorCode::NetworkError:
            return "Network error.";
        case AdErrorCode::NoFill:
            return "No fill.";
    }
    return "Error.";
}

const std::pair<const char*, AdErrorCode> kErrorNames[] = {
    {"InternalError", AdErrorCode::Internal},
    {"InvalidRequest", AdErrorCode::InvalidRequest},
    {"NetworkError", AdErrorCode::NetworkError},
    {"NoFill", AdErrorCode::NoFill}};

enum class Format { Interstitial, Rewarded, Banner };

// One ad object, shared by its handle, the worker's jobs and the screen's callbacks. Guarded by
// the network's mutex.
struct AdState {
    Format format;
    std::string unitId;
    uint64_t request = 0;  // a newer Load makes the older one's result stale
    // A finished load sets loaded; a new Load or a Show clears it. Once destroyed is set it stays
    // set, and queued jobs check it before raising anything.
    bool loaded = false, showing = false, bannerVisible = false, destroyed = false;
    InterstitialEvents interstitial;
    RewardedEvents rewarded;
    BannerEvents banner;
};

}  // namespace

void SetCreativeScreen(Ref<Component> owner, CreativeScreen* screen) {
    Slot() = {owner, screen};
}

// Held by the network and by each ad handle, so a handle may outlive the network. Its calls still
// find a valid mutex and queue then, but no job is served any more.
struct SandboxAdNetwork::Impl {
    SandboxAdSettings settings;
    std::mutex mutex;
    // wake tells the worker that there is something to serve or that it should stop; served tells
    // the waiting Advance that its jobs have run.
    std::condition_variable wake, served;
    // A job falls due on the clock that Advance sets, not in real time. seq keeps jobs with the
    // same due time in the order they were queued.
    struct Job {
        double due;
        uint64_t seq;
        std::function<void()> run;
    };
    std::vector<Job> jobs;
    uint64_t nextSeq = 0;
    double clock = 0;    // the latest Advance
    double target = -1;  // serve jobs due by this...
    uint64_t asked = 0;  // ...for the asked-th Advance that had work
    // Equal to asked while the worker has nothing to serve.
    uint64_t done = 0;
    bool stop = false;
    std::mt19937 rng;
    std::thread worker;

    // The generator reads the member, not the moved-from parameter; that works because settings is
    // declared before rng. The same seed and the same requests give the same draws.
    explicit Impl(SandboxAdSettings s) : settings(std::move(s)), rng(settings.seed) {}

    // Main thread, mutex held.
    void ScheduleLocked(double delay, std::function<void()> run) {
        // Counts from the latest Advance: at clock 12, a delay of 1.5 is due at 13.5. A negative
        // delay counts as 0, which means the next Advance.
        jobs.push_back({clock + std::max(0.0, delay), nextSeq++, std::move(run)});
    }
    void Schedule(double delay, std::function<void()> run) {
        std::lock_guard lock(mutex);
        ScheduleLocked(delay, std::move(run));
    }

    void Loop() {
        std::unique_lock lock(mutex);
        while (true) {
            // The condition is checked before sleeping too, so an ask made while the worker was
            // busy is not missed.
            wake.wait(lock, [&] { return stop || asked != done; });
            if (stop) return;
            ServeDue(lock);
        }
    }

    // Runs the jobs due by `target` (the lock is let go meanwhile) and marks the ask served.
    void ServeDue(std::unique_lock<std::mutex>& lock) {
        {
            std::vector<Job> due;
            // Moves the due jobs to the back and takes them out of the queue before any runs, so a
            // job can queue others without disturbing this pass. Those wait for a later Advance,
            // even with no delay.
            auto split = std::stable_partition(jobs.begin(), jobs.end(),
                                               [&](const Job& j) { return j.due > target; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(jobs.end()));
            jobs.erase(split, jobs.end());
            std::sort(due.begin(), due.end(), [](const Job& a, const Job& b) {
                return a.due != b.due ? a.due < b.due : a.seq < b.seq;
            });
            // The mutex is not recursive: a job that locked it while it was held here would hang.
            lock.unlock();
            for (Job& j : due) j.run();  // the jobs lock for themselves
            lock.lock();
            done = asked;
            served.notify_all();
        }
    }

    // A load's outcome, drawn on the main thread so the draws follow the request order.
    struct Outcome {
        bool fill = true;
        AdError error;
        double latency = 0;
    };
    Outcome Draw() {
        const AdOverrides& o = AdOverride();
        // An override of the fill rate wins over the settings.
        float fill = o.fillRate ? *o.fillRate : settings.fillRate;
        // A copy, so the weights added for a flaky run do not stay in the settings.
        std::map<AdErrorCode, float> mix = settings.errors;
        double latency = settings.latencySeconds;
        std::uniform_real_distribution<float> unit(0, 1);
        // A flaky run caps the fill rate at one half unless an override names it, and gives weight
        // 1 to each error kind without one, except InvalidRequest. Latency is scaled by 0.5 to 2:
        // a draw of 0.4 turns 1 second into 1.1.
        if (o.flaky) {
            if (!o.fillRate) fill = std::min(fill, 0.5f);
            for (auto [name, code] : kErrorNames)
                if (code != AdErrorCode::InvalidRequest && mix[code] <= 0) mix[code] = 1;
            latency *= 0.5 + 1.5 * unit(rng);
        }
        Outcome out;
        out.latency = latency;
        // Draws lie from 0 up to but not including 1, so a rate of 0 does not fill and a rate of 1
        // does. The draw comes before the network check, so an offline load uses it up as well.
        out.fill = unit(rng) < fill;
        if (!App().IsNetworkReachable()) {
            out.fill = false;
            out.error = AdError{AdErrorCode::NetworkError, "No network connection."};
            return out;
        }
        if (out.fill) return out;
        float total = 0;
        for (auto& [code, w] : mix) total += std::max(0.0f, w);
        AdErrorCode code = AdErrorCode::NoFill;
        if (total > 0) {
            // Picks by weight. With weights 1 and 3 a draw of 0.5 gives 2: the first leaves 1, the
            // second leaves -2 and is taken. If rounding leaves a rest, the last code stands. When
            // no weight is positive, NoFill is reported.
            float pick = unit(rng) * total;
            for (auto& [c, w] : mix) {
                code = c;
                if ((pick -= std::max(0.0f, w)) <= 0) break;
            }
        }
        out.error = AdError{code, ErrorText(code)};
        return out;
    }

    void Load(const std::shared_ptr<AdState>& ad) {
        Outcome out = Draw();
        std::lock_guard lock(mutex);
        // The earlier ad stops being available at once, not when the new result arrives.
        ad->loaded = false;
        uint64_t request = ++ad->request;
        // Weak, so a queued load does not keep an ad alive whose handle is gone.
        std::weak_ptr<AdState> weak = ad;
        ScheduleLocked(out.latency, [this, weak, request, out] {
            auto ad = weak.lock();
            if (!ad) return;
            std::function<void()> loaded;
            std::function<void(const AdError&)> failed;
            {
                std::lock_guard lock(mutex);
                // After two Loads in a row the first job carries 1 while the ad holds 2, so it
                // ends without an event and only the second reports.
                if (ad->destroyed || ad->request != request) return;
                ad->loaded = out.fill;
                switch (ad->format) {
                    case Format::Interstitial:
                        loaded = ad->interstitial.loaded;
                        failed = ad->interstitial.failedToLoad;
                        break;
                    case Format::Rewarded:
                        loaded = ad->rewarded.loaded;
                        failed = ad->rewarded.failedToLoad;
                        break;
                    case Format::Banner:
                        loaded = ad->banner.loaded;
                        failed = ad->banner.failedToLoad;
                        break;
                }
            }
            // The handlers were copied under the lock and are called outside it, since a handler
            // may call Load or Show on the same ad, and both lock the mutex.
            if (out.fill && loaded) loaded();
            if (!out.fill && failed) failed(out.error);
        });
    }

    // Raises one event of `ad` on the worker, unless the ad is destroyed by then.
    template <class Pick>
    void Raise(const std::weak_ptr<AdState>& weak, Pick pick) {
        // Goes through the queue instead of calling directly, so the handler does not run inside
        // the caller, and events raised in a row arrive in that order.
        Schedule(0, [this, weak, pick] {
            auto ad = weak.lock();
            if (!ad) return;
            std::function<void()> call;
            {
                std::lock_guard lock(mutex);
                if (ad->destroyed) return;
                // Picks the handler under the lock, at delivery time; an empty one is skipped.
                call = pick(*ad);
            }
            if (call) call();
        });
    }

    void Show(const std::shared_ptr<AdState>& ad, const std::weak_ptr<Impl>& self) {
        std::weak_ptr<AdState> weak = ad;
        bool rewarded = ad->format == Format::Rewarded;
        {
            std::lock_guard lock(mutex);
            // Only a rewarded ad reports that it was not ready. An interstitial returns without an
            // event.
            if (!ad->loaded || ad->destroyed) {
                if (rewarded)
                    ScheduleLocked(0, [this, weak] {
                        auto ad = weak.lock();
                        if (!ad) return;
                        std::function<void(const AdError&)> call;
                        {
                            std::lock_guard lock(mutex);
                            if (ad->destroyed) return;
                            call = ad->rewarded.failedToShow;
                        }
                        if (call) call(AdError{AdErrorCode::Internal, "The ad is not ready."});
                    });
                return;
            }
            // One load is good for one showing; the next Show needs a new Load.
            ad->loaded = false;
            ad->showing = true;
        }
        Raise(weak, [](AdState& a) {
            return a.format == Format::Rewarded ? a.rewarded.opening : a.interstitial.opened;
        });
        // The screen may keep these callbacks for a long time, so they hold the network and the ad
        // weakly and do nothing once either is gone.
        auto earned = [self, weak] {
            auto impl = self.lock();
            if (!impl) return;
            // The handler takes a reward but Raise calls without arguments, so it is wrapped
            // together with a default AdReward. With no handler the result is empty and nothing is
            // called.
            impl->Raise(weak, [](AdState& a) -> std::function<void()> {
                auto e = a.rewarded.earned;
                if (!e) return {};
                return [e] { e(AdReward{}); };
            });
        };
        auto closed = [self, weak] {
            auto impl = self.lock();
            if (!impl) return;
            if (auto ad = weak.lock()) {
                std::lock_guard lock(impl->mutex);
                ad->showing = false;
            }
            impl->Raise(weak, [](AdState& a) {
                return a.format == Format::Rewarded ? a.rewarded.closed : a.interstitial.closed;
            });
        };
        CreativeScreen* screen = Screen();
        if (!screen) {  // nothing to draw on: the creative plays out at once
            // The opening event is already queued, so the order is opening, earned, closed. With
            // CloseEarly the reward is left out and closed still follows.
            if (rewarded && AdOverride().viewing != AdViewing::CloseEarly) earned();
            closed();
            return;
        }
        CreativeRequest request;
        request.kind =
            rewarded ? CreativeRequest::Kind::Rewarded : CreativeRequest::Kind::Interstitial;
        request.closeDelay = settings.interstitialCloseDelay;
        request.countdown = settings.rewardedCountdown;
        // Set for rewarded ads only; on an interstitial the field keeps its default.
        if (rewarded) request.rewardReached = earned;
        request.closed = closed;
        screen->ShowCreative(std::move(request));
    }

    void Destroy(const std::shared_ptr<AdState>& ad) {
        bool wasVisible;
        {
            std::lock_guard lock(mutex);
            ad->destroyed = true;
            // Remembered under the lock, because the flag is cleared next and the screen is told
            // only after the lock is released.
            wasVisible = ad->bannerVisible;
            ad->showing = ad->bannerVisible = false;
        }
        // A full-screen creative on screen stays up until the player closes it, as on a phone;
        // its events are no longer raised.
        if (CreativeScreen* screen = Screen(); screen && wasVisible)
            screen->SetBannerVisible(false);
    }

    void SetBanner(const std::shared_ptr<AdState>& ad, bool visible) {
        {
            std::lock_guard lock(mutex);
            // Showing a banner that has not loaded is ignored and not remembered, so the caller
            // has to show it again after the load. Hiding needs no loaded ad, and repeating the
            // current state does not reach the screen.
            if (ad->destroyed || (visible && !ad->loaded) || ad->bannerVisible == visible) return;
            ad->bannerVisible = visible;
        }
        if (CreativeScreen* screen = Screen()) screen->SetBannerVisible(visible);
    }
};

namespace {

// One handle for both full-screen formats; the format in the shared state decides which events are
// raised.
template <class Base>
class SandboxAd final : public Base {
public:
    SandboxAd(std::shared_ptr<SandboxAdNetwork::Impl> impl, std::shared_ptr<AdState> state)
        : impl_(std::move(impl)), state_(std::move(state)) {}
    ~SandboxAd() override { impl_->Destroy(state_); }
    void Load() override { impl_->Load(state_); }
    bool IsLoaded() const override {
        std::lock_guard lock(impl_->mutex);
        return state_->loaded;
    }
    // impl_ is passed as well so that Show can give the screen's callbacks a weak pointer to it.
    void Show() override { impl_->Show(state_, impl_); }
    std::string ToString() const override { return "sandbox ad " + state_->unitId; }

private:
    std::shared_ptr<SandboxAdNetwork::Impl> impl_;
    std::shared_ptr<AdState> state_;
};

class SandboxBanner final : public BannerView {
public:
    SandboxBanner(std::shared_ptr<SandboxAdNetwork::Impl> impl, std::shared_ptr<AdState> state)
        : impl_(std::move(impl)), state_(std::move(state)) {}
    // Takes the banner off the screen if it was visible and silences its pending events.
    ~SandboxBanner() override { impl_->Destroy(state_); }
    void Load() override { impl_->Load(state_); }
    void Show() override { impl_->SetBanner(state_, true); }
    void Hide() override { impl_->SetBanner(state_, false); }
    std::string ToString() const override { return "sandbox banner " + state_->unitId; }

private:
    std::shared_ptr<SandboxAdNetwork::Impl> impl_;
    std::shared_ptr<AdState> state_;
};

}  // namespace

SandboxAdNetwork::SandboxAdNetwork(SandboxAdSettings settings)
    : impl_(std::make_shared<Impl>(std::move(settings))) {
#ifndef __EMSCRIPTEN__  // a page has one thread: Advance serves the jobs itself
    // The thread gets a plain pointer and no ownership. That holds because the destructor joins it
    // before impl_ is released.
    impl_->worker = std::thread([impl = impl_.get()] { impl->Loop(); });
#endif
}

SandboxAdNetwork::~SandboxAdNetwork() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex, so the worker cannot check the flag and then fall asleep past the
        // wake-up. Jobs still queued are dropped without their events.
        impl_->stop = true;
        impl_->jobs.clear();
    }
    impl_->wake.notify_all();
    // Waits for a job that is still running. The network must not be destroyed from one of its own
    // handlers on the worker, since a thread cannot join itself. In a page there is no worker to
    // join.
    if (impl_->worker.joinable()) impl_->worker.join();
}

const SandboxAdSettings& SandboxAdNetwork::settings() const {
    return impl_->settings;
}

void SandboxAdNetwork::SetRequestConfiguration(const RequestConfiguration& config) {
    log::Info("SANDBOX ADS: request configuration with ", config.testDeviceIds.size(),
              " test device(s)");
}

void SandboxAdNetwork::Initialize(std::function<void()> onComplete) {
    // Completion is reported by a later Advance, not within this call.
    if (onComplete) impl_->Schedule(0, std::move(onComplete));
}

std::unique_ptr<InterstitialAd> SandboxAdNetwork::CreateInterstitial(const std::string& unitId,
                                                                     InterstitialEvents events) {
    auto state = std::make_shared<AdState>();
    state->format = Format::Interstitial;
    state->unitId = unitId;
    // Only the handlers of the ad's own format are filled in; the other two sets stay empty.
    state->interstitial = std::move(events);
    return std::make_unique<SandboxAd<InterstitialAd>>(impl_, state);
}

std::unique_ptr<RewardedAd> SandboxAdNetwork::CreateRewarded(const std::string& unitId,
                                                             RewardedEvents events) {
    auto state = std::make_shared<AdState>();
    state->format = Format::Rewarded;
    state->unitId = unitId;
    state->rewarded = std::move(events);
    return std::make_unique<SandboxAd<RewardedAd>>(impl_, state);
}

// The size and the position are not used: the screen is only told whether a banner is visible.
std::unique_ptr<BannerView> SandboxAdNetwork::CreateBanner(const std::string& unitId, BannerSize,
                                                           BannerPosition, BannerEvents events) {
    auto state = std::make_shared<AdState>();
    state->format = Format::Banner;
    state->unitId = unitId;
    state->banner = std::move(events);
    return std::make_unique<SandboxBanner>(impl_, state);
}

void SandboxAdNetwork::Advance(double now) {
    std::unique_lock lock(impl_->mutex);
    impl_->clock = now;
    bool due = std::any_of(impl_->jobs.begin(), impl_->jobs.end(),
                           [&](const Impl::Job& j) { return j.due <= now; });
    // With nothing due, the call ends without waking the worker.
    if (!due) return;
    impl_->target = now;
    uint64_t ticket = ++impl_->asked;
#ifdef __EMSCRIPTEN__
    impl_->ServeDue(lock);
    return;
#endif
    impl_->wake.notify_all();
    // Waiting releases the mutex so the worker can take it. The caller stands still until the due
    // jobs have run, so handlers do not overlap with its own code.
    impl_->served.wait(lock, [&] { return impl_->done >= ticket || impl_->stop; });
}

// ---- settings ----

namespace {

// The file's "errors": a weight per error name.
struct ErrorWeights {
    float InternalError = 0, InvalidRequest = 0, NetworkError = 0, NoFill = 0;
};

// The file's shape: the settings with the weights as a record.
struct SandboxFile : SandboxAdSettings {
    ErrorWeights weights;
};

void RegisterSandboxFields() {
    // Both readers call this first; the static makes the registration happen once.
    static const bool registered = [] {
        constexpr FieldRange kWeight = FieldRange::Within(0, 1e6);
        SettingsRecord<ErrorWeights>("SandboxErrorWeights")
            .Field("InternalError", &ErrorWeights::InternalError, kWeight)
            .Field("InvalidRequest", &ErrorWeights::InvalidRequest, kWeight)
            .Field("NetworkError", &ErrorWeights::NetworkError, kWeight)
            .Field("NoFill", &ErrorWeights::NoFill, kWeight);
        SettingsRecord<SandboxFile>("SandboxAdSettings")
            .Field("fillRate", &SandboxAdSettings::fillRate, FieldRange::Within(0, 1))
            .Field("latencySeconds", &SandboxAdSettings::latencySeconds, FieldRange::Within(0, 30))
            .Field("errors", &SandboxFile::weights)
            .Field("interstitialCloseDelay", &SandboxAdSettings::interstitialCloseDelay,
                   FieldRange::Within(0, 30))
            .Field("rewardedCountdown", &SandboxAdSettings::rewardedCountdown,
                   FieldRange::Within(0, 60))
            .Field("seed", &SandboxAdSettings::seed);
        return true;
    }();
    (void)registered;
}

SandboxAdSettings FromFile(SandboxFile read) {
    const std::pair<float, AdErrorCode> weights[] = {
        {read.weights.InternalError, AdErrorCode::Internal},
        {read.weights.InvalidRequest, AdErrorCode::InvalidRequest},
        {read.weights.NetworkError, AdErrorCode::NetworkError},
        {read.weights.NoFill, AdErrorCode::NoFill}};
    for (auto [weight, code] : weights)
        if (weight > 0) read.errors[code] = weight;
    // Returns just the SandboxAdSettings part; the weights record is left behind, since its values
    // are now in errors.
    return read;
}

}  // namespace

SandboxAdSettings ParseSandboxAdSettings(std::string_view jsonText, std::string_view sourceName,
                                         std::vector<std::string>* problems) {
    RegisterSandboxFields();
    SandboxFile read;
    SettingsReader(SettingsFile::SandboxAds, std::string(sourceName), problems)
        .Read(jsonText, read);
    return FromFile(std::move(read));
}

SandboxAdSettings LoadSandboxAdSettings(const std::filesystem::path& file,
                                        std::vector<std::string>* problems) {
    RegisterSandboxFields();
    SandboxFile read;
    SettingsReader(SettingsFile::SandboxAds, Assets::DisplayPath(file), problems)
        .ReadFile(file, read);
    return FromFile(std::move(read));
}

}  // namespace dd::services
