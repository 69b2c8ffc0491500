// What the ad layer costs a level frame while no ad is on screen: lvl 1 played by nobody (the
// balls settle, the camera waits), headless, with and without the launch scene's persistent ad
// object (manager, adapter over the sandbox network and its worker thread, analytics bridge,
// toast line, creative screen). The ad layer has requested its interstitial and first reward
// video by the time the frames are timed; the launch ad is switched off so none goes on screen.
// One iteration is one engine frame of 1/60 s; the counters give the median and the 99th
// percentile of the frame time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ads/ad_controller.h"
#include "ads/ad_manager.h"
#include "bench_check.h"
#include "cli/game_setup.h"
#include "cli/wiring.h"
#include "frame_timing.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/scene_file.h"
#include "platform/services/sandbox_ad_network.h"

namespace {

struct Level {
    dd::Engine engine;
    dd::SceneFileSource source;

    explicit Level(bool ads) {
        dd::cli::RegisterAllComponents();
        dd::cli::InstallRoomHooks();  // balls in the selected skin, as in the game
        dd::Random::InitState(1);
        std::string error;
        engine.scenes().SetSource(&source);
        if (!dd::LoadBuildList(dd::BuildListFile(), engine.scenes(), error))
            throw std::runtime_error(error);
        if (ads) {
            dd::services::InstallAds(std::make_unique<dd::services::SandboxAdNetwork>(
                dd::services::LoadSandboxAdSettings(dd::Assets::ContentRoot() / "settings" /
                                                    "sandbox_ads.json")));
            if (!engine.scenes().LoadSceneNow("Launch", error)) throw std::runtime_error(error);
            AdManager& m = *AdManager::instance;
            m.IsMenuLoaded = true;  // straight to the level instead of the menu
            m.M_Ad_Configs.SetActionOn(Actiontype::Launch_Ad, false);
            engine.Tick(1.0f / 60.0f);
        }
        if (!engine.scenes().LoadSceneNow("lvl 1", error)) throw std::runtime_error(error);
        for (int i = 0; i < 240; ++i) engine.Tick(1.0f / 60.0f);  // requests served, balls at rest
    }
    ~Level() { dd::services::InstallAds(nullptr); }
};

void BM_LevelFrame(benchmark::State& state) {
    dd::log::SetEnabled(false);
    const bool ads = state.range(0) != 0;
    Level level(ads);
    if (ads) {
        AdController* c = AdController::Instance.get();
        if (!bench::Check(state, c != nullptr, "the ad controller is up") ||
            !bench::Check(state, bool(c->AdmobInterstitialAd), "the interstitial was requested") ||
            !bench::Check(state, bool(c->AdmobRewardedAd), "the reward video was requested"))
            return;
    }
    bench::TimeFrames(state, level.engine);
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("ads")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
