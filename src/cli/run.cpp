#include "cli/run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>

#include "cli/ad_setup.h"
#include "cli/edit.h"
#include "cli/game_setup.h"
#include "cli/generated_levels.h"
#include "cli/report.h"
#include "cli/window_input.h"
#include "platform/app/desktop_app.h"
#include "platform/app/main_loop.h"
#include "platform/app/screenshot.h"
#include "platform/app/sdl_window.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sdl_mixer_audio.h"
#include "platform/core/engine.h"
#include "platform/core/install_paths.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report_line.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/persist.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/pref_store.h"
#include "platform/present/scene_renderer.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene_io/assets.h"
#include "platform/services/app.h"
#include "platform/services/deployment.h"
#include "platform/services/notifications.h"
#include "platform/ui/ui_events.h"

namespace dd::cli {
namespace {
constexpr double kProofSliceMs = 4;

// Short enough to type back in with --seed.
int FreshSeed() {
    std::random_device device;
    return int(std::uniform_int_distribution<unsigned>(1, 99999)(device));
}

struct Stop {
    std::optional<long> frames;
    std::optional<double> seconds;
    bool Reached(Engine& e) const {
        if (frames && e.time().frameCount >= *frames) return true;
        // The run's own clock: the game clock stands still under an ad card or a pause, and a
        // run that waited for it would never end.
        if (seconds && e.time().unscaledTime + 1e-9 >= *seconds) return true;
        return false;
    }
};

bool Windowed(const Options& o) {
    return !o.headless && !o.screenshot;
}

// Keeps the desktop app pointed at the window while it is open.
struct WindowAttachment {
    DesktopApp* app = nullptr;
    void Attach(SdlWindow* window) {
        if (app) app->AttachWindow(window);
    }
    ~WindowAttachment() { Attach(nullptr); }
};

// The App service for the run, installed while the engine lives: the desktop opens links and
// drives the window; headless and screenshot runs record.
struct InstalledApp {
    DesktopApp* desktop = nullptr;
    InstalledApp(const Options& o, Engine& engine) {
        // Read now, before the ad settings may switch the log off, so damage is always reported.
        services::Deployment();
        auto quit = [&engine] { engine.RequestQuit(); };
        if (o.offline) services::ForceNetwork(false);
        if (o.noQuit) services::ForceCanQuit(false);
        if (Windowed(o)) {
            auto app = std::make_unique<DesktopApp>(quit);
            desktop = app.get();
            services::InstallApp(std::move(app));
        } else {
            services::InstallApp(services::MakeRecordingApp(quit));
        }
    }
    ~InstalledApp() {
        services::InstallApp(nullptr);
        services::ForceNetwork(std::nullopt);
        services::ForceCanQuit(std::nullopt);
    }
};

// Everything one run holds, on the heap: in a browser page the frames run after Run returns.
struct RunState {
    Options o;
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<InstalledApp> app;
    std::unique_ptr<Report> report;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<WindowInput> windowInput;
    WindowAttachment attachment;
    bool windowed = false;
    std::chrono::steady_clock::time_point last;

    explicit RunState(Options options) : o(std::move(options)) {}
    ~RunState() {
        // Renderer before window, the game before the store it writes to.
        windowInput.reset();
        card.reset();
        background.reset();
        renderer.reset();
        attachment.Attach(nullptr);
        window.reset();
        session.reset();
        report.reset();
        app.reset();
        engine.reset();
        StopAdServices();
        PlayerPrefs::SetStore(nullptr);
        services::InstallNotifications(nullptr);
    }

    // Levels to prove before the game starts, and the card shown meanwhile in a window.
    std::vector<int> toProve;
    size_t proved = 0;
    std::unique_ptr<ProofCard> card;
    // The levels the player comes within reach of during the session, proven beside the game.
    std::unique_ptr<BackgroundProofs> background;
    std::optional<int> startFailure;  // the exit code of a game that did not start after them
    std::optional<std::filesystem::path> dataDir;

    // 0 when ready to run frames, else the exit code.
    int Start();
    int OpenWindow();
    int StartGame();  // after the proofs
    bool Frame();
    int Finish();
};

int RunState::Start() {
    // Level validation plays with a blank memory unless told where to keep it, so it never
    // touches the player's progress.
    if (!o.validateLevels || o.dataDir) {
        dataDir = ResolveDataDir(o.dataDir);
        std::filesystem::path file = PrefsFilePath(*dataDir);
        prefs = PrefStore::Open(file);
        if (!prefs)
            log::Error("PREFS: cannot open ", file.string(), "; progress is kept in memory only");
    }
    PlayerPrefs::SetStore(prefs.get());
    // Reminders are kept beside the preferences, and in memory wherever those are.
    if (!o.validateLevels || o.dataDir)
        services::InstallNotifications(services::OpenNotificationStore(
            services::NotificationsFilePath(ResolveDataDir(o.dataDir)), [] {
                prefs_persist::AfterWrite();
                services::PublishToPage(services::Notifications());
            }));
    // Levels past the shipped ones are proven before the game can offer them; a window shows a
    // card meanwhile and proves one level a frame (a browser page draws only between frames).
    if (!o.validateLevels) {
        toProve = LevelsToProve();
        if (!toProve.empty() && Windowed(o)) {
            windowed = true;
            if (int code = OpenWindow()) return code;
            card = std::make_unique<ProofCard>();
            return 0;
        }
        for (int n : toProve) ProveAndStore(n);
    }
    return StartGame();
}

int RunState::OpenWindow() {
    WindowDef def;
    def.size = {o.width, o.height};
    def.offscreen = !windowed;
    window = SdlWindow::Create(def);
    if (!window) {
        std::fprintf(stderr, "digdrop: cannot open a %s window\n", windowed ? "game" : "offscreen");
        return 1;
    }
    renderer = GlRenderer::Create(SdlWindow::GlLoader());
    if (!renderer) {
        std::fprintf(stderr, "digdrop: cannot start OpenGL rendering\n");
        return 1;
    }
    return 0;
}

int RunState::StartGame() {
    Random::InitState(o.seed);
    StartAdServices(o, dataDir);
    log::Info("seed ", o.seed, " (replay with --seed ", o.seed, ")");

    engine = std::make_unique<Engine>();
    engine->Service<UiEvents>();
    app = std::make_unique<InstalledApp>(o, *engine);
    attachment.app = app->desktop;
    report = std::make_unique<Report>(*engine, o.report);
    report::Line("seed " + std::to_string(o.seed));
    session = std::make_unique<GameSession>(*engine, o, *report);
    std::string error;
    if (!session->Start(error)) {
        std::fprintf(stderr, "digdrop: %s\n", error.c_str());
        return 1;
    }

    windowed = Windowed(o);
    if (windowed || o.screenshot) {
        if (!window)
            if (int code = OpenWindow()) return code;
        attachment.Attach(window.get());
    }
    if (windowed) {
        windowInput = std::make_unique<WindowInput>(*window);
        if (!session->HasBot()) engine->SetInputSource(windowInput.get());
        engine->Service<AudioService>().SetBackend(std::make_unique<SdlMixerAudio>());
        // A hidden browser page runs no frames: what must survive is saved there and then.
        window->SetImmediatePauseHandler(
            [this](bool paused) { engine->BroadcastApplicationPause(paused); });
    }
    engine->input().screenSize = {o.width, o.height};
    if (!o.validateLevels) background = std::make_unique<BackgroundProofs>();
    last = std::chrono::steady_clock::now();
    return 0;
}

bool RunState::Frame() {
    if (card) {
        if (proved < toProve.size()) {
            card->Show(int(proved), int(toProve.size()));
            renderer->Draw(BuildRenderFrame(card->engine(), {o.width, o.height}),
                           window->DrawableSize());
            window->SwapBuffers();
            ProveAndStore(toProve[proved++]);
            return true;
        }
        card.reset();
        if (int code = StartGame()) {
            startFailure = code;
            return false;
        }
        return true;
    }
    Stop stop{o.frames, o.seconds};
    if (engine->quitRequested() || stop.Reached(*engine) || session->Finished()) return false;
    float dt = kHeadlessStep;
    if (windowed) {
        auto now = std::chrono::steady_clock::now();
        if (!o.fixedStep) dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (session->HasBot()) windowInput->Poll(engine->input());  // keep the window alive
        if (windowInput->quit) return false;
    }
    engine->Tick(dt);
    if (windowed) {
        // Going to the background saves what must survive (the balance, among others).
        for (bool paused : windowInput->pauseChanges) engine->BroadcastApplicationPause(paused);
        windowInput->pauseChanges.clear();
        glm::ivec2 size = window->DrawableSize();
        renderer->Draw(BuildRenderFrame(*engine, engine->input().screenSize), size);
        window->SwapBuffers();
    }
    // A window's frame spares a quarter of a 60 Hz frame for it; without one it is done at once.
    if (background)
        background->AfterFrame(windowed ? std::optional<double>(kProofSliceMs) : std::nullopt);
    return true;
}

int RunState::Finish() {
    if (startFailure) return *startFailure;
    engine->BroadcastApplicationQuit();
    if (o.screenshot) {
        glm::ivec2 size = window->DrawableSize();
        renderer->Draw(BuildRenderFrame(*engine, {o.width, o.height}), size);
        if (!SaveScreenshot(*renderer, size, *o.screenshot)) {
            std::fprintf(stderr, "digdrop: cannot write the screenshot %s\n",
                         o.screenshot->c_str());
            return 1;
        }
    }
    return session->ExitCode();
}
}  // namespace

bool UseContentOption(const Options& o) {
    if (!o.content) return true;
    if (!install_paths::IsContentDir(*o.content)) {
        std::fprintf(stderr, "digdrop: --content %s: not a content folder (no scenes/build.json)\n",
                     o.content->c_str());
        return false;
    }
    Assets::SetContentRoot(*o.content);
    return true;
}

int Run(const Options& given) {
    Options o = given;
    if (!o.seedGiven) o.seed = FreshSeed();
    if (o.screenshot) {
        std::string why;
        if (!CheckScreenshotPath(*o.screenshot, why)) {
            std::fprintf(stderr, "digdrop: --screenshot %s: cannot write there (%s)\n",
                         o.screenshot->c_str(), why.c_str());
            return 2;
        }
    }
    if (!UseContentOption(o)) return 2;
    if (o.command == "levels make") return MakeLevels(o);
    if (o.validateLevels && o.levelsFrom) {
        std::unique_ptr<PrefStore> store;
        if (o.dataDir) {  // the chosen candidates are kept there for the game
            store = PrefStore::Open(PrefsFilePath(ResolveDataDir(o.dataDir)));
            PlayerPrefs::SetStore(store.get());
        }
        int code = ProveLevels(o);
        PlayerPrefs::SetStore(nullptr);
        return code;
    }
    auto state = std::make_shared<RunState>(o);
    if (int code = state->Start()) return code;
    if (state->windowed) {
        // A window paces its frames; in a browser page they run after this returns.
        auto code = std::make_shared<int>(0);
        RunFrames([state] { return state->Frame(); },
                  [state, code]() mutable {
                      *code = state->Finish();
                      state.reset();
                  });
        if (FramesOutliveCaller()) return 0;
        return *code;
    }
    while (state->Frame()) {
    }
    return state->Finish();
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "digdrop: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (options->command == "notifications") return ListNotifications(*options);
    if (options->command == "analytics") return ListAnalytics(*options);
    if (options->command == "edit") return RunEditor(*options);
    return Run(*options);
}

}  // namespace dd::cli
