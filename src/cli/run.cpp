/*
 * Takes the program from its argument words to its exit code. Main handles help and the two
 * listing commands and passes the rest to Run, which sets up the global stores and services before
 * the engine, the report and the session, and takes them down after those are gone. RunLoop ticks
 * the engine until a limit, a quit or the session ends it. A game run exits with 2 for an unusable
 * screenshot path and 1 when starting or saving the picture fails; otherwise the session decides.
 */
#include "cli/run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

#include "cli/ad_setup.h"
#include "cli/game_setup.h"
#include "cli/report.h"
#include "cli/window_input.h"
#include "platform/app/screenshot.h"
#include "platform/app/sdl_window.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sdl_mixer_audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report_line.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/pref_store.h"
#include "platform/present/scene_renderer.h"
#include "platform/render/gl_renderer.h"
#include "platform/services/notifications.h"
#include "platform/ui/ui_events.h"

namespace dd::cli {
namespace {
constexpr float kHeadlessStep = 1.0f / 60.0f;

// Short enough to type back in with --seed.
int FreshSeed() {
    std::random_device device;
    return int(std::uniform_int_distribution<unsigned>(1, 99999)(device));
}

// With neither limit set this is not reached, and the run ends by other means. It is asked before
// each tick, so --frames 0 runs none.
struct Stop {
    std::optional<long> frames;
    std::optional<double> seconds;
    bool Reached(Engine& e) const {
        if (frames && e.time().frameCount >= *frames) return true;
        // The small slack lets a sum of steps that rounding leaves a hair under the limit count as
        // having reached it, instead of costing one more frame.
        if (seconds && e.time().time + 1e-9 >= *seconds) return true;
        return false;
    }
};

int RunLoop(const Options& o, Engine& engine, GameSession& session) {
    Stop stop{o.frames, o.seconds};
    // --screenshot also rules out a visible window, so such a run takes fixed steps like a
    // headless one and draws just once, at the end.
    bool windowed = !o.headless && !o.screenshot;
    // Declared first and so destroyed last, after the renderer and the input that were built on
    // it.
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<WindowInput> windowInput;
    if (windowed || o.screenshot) {
        WindowDef def;
        def.size = {o.width, o.height};
        def.offscreen = !windowed;
        window = SdlWindow::Create(def);
        if (!window) {
            std::fprintf(stderr, "digdrop: cannot open a %s window\n",
                         windowed ? "game" : "offscreen");
            return 1;
        }
        renderer = GlRenderer::Create(SdlWindow::GlLoader());
        if (!renderer) {
            std::fprintf(stderr, "digdrop: cannot start OpenGL rendering\n");
            return 1;
        }
    }
    if (windowed) {
        windowInput = std::make_unique<WindowInput>(*window);
        if (!session.HasBot()) engine.SetInputSource(windowInput.get());
        engine.Service<AudioService>().SetBackend(std::make_unique<SdlMixerAudio>());
    }
    engine.input().screenSize = {o.width, o.height};

    auto last = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && !stop.Reached(engine) && !session.Finished()) {
        float dt = kHeadlessStep;
        if (windowed) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (session.HasBot()) windowInput->Poll(engine.input());  // keep the window alive
            // Leaves before the tick but still reaches the quit broadcast below.
            if (windowInput->quit) break;
        }
        engine.Tick(dt);
        if (windowed) {
            // Going to the background saves what must survive (the balance, among others).
            for (bool paused : windowInput->pauseChanges) engine.BroadcastApplicationPause(paused);
            windowInput->pauseChanges.clear();
            glm::ivec2 size = window->DrawableSize();
            renderer->Draw(BuildRenderFrame(engine, engine.input().screenSize), size);
            window->SwapBuffers();
            // Without vsync (some drivers), keep to 60 frames a second rather than spin.
            auto frameEnd = last + std::chrono::microseconds(16667);
            if (std::chrono::steady_clock::now() < frameEnd)
                std::this_thread::sleep_until(frameEnd);
        }
    }
    engine.BroadcastApplicationQuit();
    if (o.screenshot) {
        glm::ivec2 size = window->DrawableSize();
        renderer->Draw(BuildRenderFrame(engine, {o.width, o.height}), size);
        if (!SaveScreenshot(*renderer, size, *o.screenshot)) {
            std::fprintf(stderr, "digdrop: cannot write the screenshot %s\n",
                         o.screenshot->c_str());
            return 1;
        }
    }
    return session.ExitCode();
}
}  // namespace

int Run(const Options& given) {
    Options o = given;
    if (!o.seedGiven) o.seed = FreshSeed();
    if (o.screenshot) {
        std::string why;
        // Tested before the game starts, so a bad path does not cost a whole run.
        if (!CheckScreenshotPath(*o.screenshot, why)) {
            std::fprintf(stderr, "digdrop: --screenshot %s: cannot write there (%s)\n",
                         o.screenshot->c_str(), why.c_str());
            return 2;
        }
    }
    // Level validation plays with a blank memory unless told where to keep it, so it never
    // touches the player's progress.
    std::unique_ptr<PrefStore> prefs;
    std::optional<std::filesystem::path> dataDir;
    if (!o.validateLevels || o.dataDir) {
        dataDir = ResolveDataDir(o.dataDir);
        std::filesystem::path file = PrefsFilePath(*dataDir);
        prefs = PrefStore::Open(file);
        if (!prefs)
            log::Error("PREFS: cannot open ", file.string(), "; progress is kept in memory only");
    }
    // Null is an expected value here: validation without --data-dir opens no store, and a failed
    // open goes on without one.
    PlayerPrefs::SetStore(prefs.get());
    // Reminders are kept beside the preferences, and in memory wherever those are.
    if (!o.validateLevels || o.dataDir)
        services::InstallNotifications(services::OpenNotificationStore(
            services::NotificationsFilePath(ResolveDataDir(o.dataDir))));
    // Seeding comes before the engine and the session exist, so random numbers taken while they
    // start also follow the seed.
    Random::InitState(o.seed);
    StartAdServices(o, dataDir);
    log::Info("seed ", o.seed, " (replay with --seed ", o.seed, ")");

    int code = 0;
    {
        // The inner block destroys session, report and engine, in that order, while the services
        // and stores released below are still in place.
        Engine engine;
        engine.Service<UiEvents>();
        Report report(engine, o.report);
        // The report above must already be listening, and no scene loaded yet, for this line to
        // come out first.
        report::Line("seed " + std::to_string(o.seed));
        GameSession session(engine, o, report);
        std::string error;
        if (!session.Start(error)) {
            std::fprintf(stderr, "digdrop: %s\n", error.c_str());
            code = 1;
        } else {
            code = RunLoop(o, engine, session);
        }
    }
    StopAdServices();
    // prefs frees the store when Run returns, so the global pointer is cleared first.
    PlayerPrefs::SetStore(nullptr);
    services::InstallNotifications(nullptr);
    return code;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "digdrop: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    // Help is looked at after parsing, so a bad argument beside it still gives the error.
    if (options->help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (options->command == "notifications") return ListNotifications(*options);
    if (options->command == "analytics") return ListAnalytics(*options);
    return Run(*options);
}

}  // namespace dd::cli
