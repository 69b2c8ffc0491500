/*
 * Sets up a game session by connecting the scene source, the report and an optional bot or script
 * to one engine, and turns its result into an exit code. In validation the levels of the build
 * list are played one after another: StartLevel loads one, OnLine records its outcome, and
 * Watchdog starts the next after the frame or ends a level that takes too long. levelIndex_ and
 * awaitingOutcome_ carry the state between them.
 */
#include "cli/game_setup.h"

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "ads/register_components.h"
#include "cli/generated_levels.h"
#include "cli/per_engine_state.h"
#include "cli/wiring.h"
#include "flow/game_manager.h"
#include "flow/register_components.h"
#include "gameplay/register_components.h"
#include "platform/bind/register_engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/registry.h"
#include "platform/scene_io/scene_file.h"
#include "popups/register_components.h"
#include "popups/register_retention.h"
#include "shop/register_components.h"
#include "terrain/register_components.h"
#include "ui_motion/register_components.h"

namespace dd::cli {
namespace {
// Accepts "lvl 12" as 12 and refuses "menu", "lvl 0" and "lvl x". stoi throws when there are no
// digits or the number is too large, which the catch turns into a plain no.
bool LevelNumberOf(const std::string& scene, int& number) {
    if (scene.rfind("lvl ", 0) != 0) return false;
    try {
        number = std::stoi(scene.substr(4));
        return number > 0;
    } catch (...) {
        return false;
    }
}
}  // namespace

// Gives each level of a run a seed that can be repeated: seed 1 and level 12 give 7919 + 12 =
// 7931, seed 2 gives 15850.
int LevelSeed(int seed, int level) {
    // Unsigned, so that any seed wraps instead of overflowing; the same seeds as before otherwise.
    return int(uint32_t(seed) * 7919u + uint32_t(level));
}

void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    KeepGameStatePerEngine();
    ComponentRegistry& reg = ComponentRegistry::Get();
    RegisterEngineComponents(reg);
    RegisterTerrainComponents(reg);
    RegisterGameplayComponents(reg);
    RegisterFlowComponents(reg);
    RegisterUiMotionComponents(reg);
    RegisterAdsComponents(reg);
    RegisterShopComponents(reg);
    RegisterPopupsComponents(reg);
    RegisterRetentionComponents(reg);
}

// Ends a validated level that takes too long.
class GameSession::Watchdog : public EngineSystem {
public:
    explicit Watchdog(GameSession& s) : s_(s) {}
    void OnEndFrame() override {
        if (s_.advancePending_) {  // after the frame that reported the outcome, not inside it
            s_.advancePending_ = false;
            if (s_.levelIndex_ < s_.levels_.size())
                s_.StartLevel(s_.levels_[s_.levelIndex_]);
            else
                s_.finished_ = true;
            return;
        }
        if (!s_.awaitingOutcome_) return;
        // Counts from the level's own start, as the engine's time runs on across levels: one
        // started at 40 s has used 15 s at 55 s.
        if (s_.engine_.time().time - s_.levelStart_ < kLevelTimeout) return;
        s_.awaitingOutcome_ = false;
        std::printf("level %d failed timeout t=%.2f\n", s_.levels_[s_.levelIndex_], kLevelTimeout);
        std::fflush(stdout);
        ++s_.failed_;
        ++s_.levelIndex_;
        if (s_.levelIndex_ < s_.levels_.size())
            s_.StartLevel(s_.levels_[s_.levelIndex_]);
        else
            s_.finished_ = true;
    }

private:
    GameSession& s_;
};

GameSession::GameSession(Engine& engine, const Options& options, Report& report)
    : engine_(engine), options_(options), report_(report) {}

GameSession::~GameSession() {
    // The engine and the report are only referred to here and hold pointers into this session, so
    // they are detached before its members go.
    if (watchdog_) engine_.RemoveSystem(watchdog_.get());
    report_.onLine = nullptr;
    RemoveRoomHooks();
}

bool GameSession::Start(std::string& error) {
    RegisterAllComponents();
    InstallRoomHooks();
    source_ = std::make_unique<SceneFileSource>();
    InstallLevelMaker(*source_);
    engine_.scenes().SetSource(source_.get());
    if (!LoadBuildList(BuildListFile(), engine_.scenes(), error)) return false;
    report_.onLine = [this](const std::string& line) { OnLine(line); };

    if (options_.autoplay || options_.validateLevels) {
        bot_ = std::make_unique<bot::AutoplayBot>(engine_);
        // In validation Watchdog starts the next level, so the bot must leave the outcome panel
        // alone.
        bot_->pressOn = !options_.validateLevels;
        engine_.SetInputSource(bot_.get());
    }
    if (options_.script) {  // read whole before the run starts: a bad line runs nothing
        std::optional<Script> script = LoadScript(*options_.script, error);
        if (!script) return false;
        script_ = std::make_unique<ScriptRunner>(engine_, std::move(*script));
        // Set after the bot's source, so with both options the script controls the input; the bot
        // is still told the outcomes.
        engine_.SetInputSource(script_.get());
    }
    if (options_.validateLevels) {
        for (const std::string& name : engine_.scenes().buildList()) {
            int n = 0;
            if (LevelNumberOf(name, n)) levels_.push_back(n);
        }
        if (levels_.empty()) {
            error = "the build list holds no level scenes";
            return false;
        }
        watchdog_ = std::make_unique<Watchdog>(*this);
        engine_.AddSystem(watchdog_.get());
        StartLevel(levels_[0]);
        return true;
    }
    std::string first;
    if (options_.scene) {
        first = *options_.scene;
        // A scene is accepted if it is in the build list or has a file, so an unlisted level can
        // be started too. The error code keeps exists from throwing.
        std::error_code ec;
        if (engine_.scenes().BuildIndexOf(first) < 0 &&
            !std::filesystem::exists(Assets::ContentRoot() / "scenes" / (first + ".json"), ec)) {
            error = "no scene named '" + first + "' in the build list";
            return false;
        }
    } else if (!engine_.scenes().buildList().empty()) {
        // The first scene of the build list; while the launch scene is not made yet, the menu.
        const auto& list = engine_.scenes().buildList();
        first = list[0];
        std::error_code ec;
        if (list.size() > 1 &&
            !std::filesystem::exists(Assets::ContentRoot() / "scenes" / (first + ".json"), ec))
            first = list[1];
    } else {
        error = "the build list is empty";
        return false;
    }
    int n = 0;
    if (LevelNumberOf(first, n)) GameManager::Currentlevel = n;  // started straight in a level
    return engine_.scenes().LoadSceneNow(first, error);
}

// Prepares the scene before the session's state moves on, so a broken level is counted as failed
// and the next one is tried by calling itself; when none is left, the session is finished.
// Otherwise the number, the seed and the start time are set before the load.
void GameSession::StartLevel(int number) {
    std::string name = "lvl " + std::to_string(number);
    std::string error;
    auto prepared = source_->Prepare(name, error);
    if (!prepared) {  // a level that cannot load fails at once
        std::printf("level %d failed load: %s\n", number, error.c_str());
        std::fflush(stdout);
        ++failed_;
        ++levelIndex_;
        if (levelIndex_ < levels_.size())
            StartLevel(levels_[levelIndex_]);
        else
            finished_ = true;
        return;
    }
    source_->Keep(name, std::move(prepared));  // the load below uses it
    GameManager::Currentlevel = number;
    Random::InitState(LevelSeed(options_.seed, number));
    levelStart_ = engine_.time().time;
    awaitingOutcome_ = true;
    if (engine_.scenes().GetActiveScene().IsValid())
        engine_.scenes().LoadScene(name);
    else
        engine_.scenes().LoadSceneNow(name, error);
}

void GameSession::OnLine(const std::string& line) {
    if (line.rfind("load failed ", 0) == 0) {
        // Kept for ExitCode. A later "scene " line clears it, so a load that succeeds on a retry
        // does not make the run fail.
        loadFailure_ = line;
        // Nobody can press its retry button: the run ends here.
        if (options_.headless && !script_) finished_ = true;
        return;
    }
    if (line.rfind("scene ", 0) == 0) loadFailure_.clear();
    bool won = line.find(" won ") != std::string::npos;
    bool failed = line.find(" failed ") != std::string::npos;
    if (line.rfind("level ", 0) != 0 || (!won && !failed)) return;
    if (bot_) bot_->OnOutcome(won);
    if (options_.validateLevels) {
        // Once a level has been counted, more outcome lines are dropped until StartLevel begins
        // the next, so it cannot count twice.
        if (!awaitingOutcome_) return;
        awaitingOutcome_ = false;
        if (!options_.report)  // with --report the line is printed already
            std::printf("%s\n", line.c_str());
        // How far the bot dragged: with the time, how much digging the level asks for.
        if (bot_) std::printf("level %d cut=%.1f\n", levels_[levelIndex_], bot_->cutLength());
        std::fflush(stdout);
        (won ? passed_ : failed_)++;
        // Moves on only after the lines above have used the index.
        ++levelIndex_;
        advancePending_ = true;
        return;
    }
    ++outcomes_;
    // Wins and fails both count, so a limit of 3 can be reached by playing one level three times.
    if (options_.levels && outcomes_ >= *options_.levels) finished_ = true;
}

int GameSession::ExitCode() const {
    if (script_ && script_->Failed()) {
        std::fprintf(stderr, "digdrop: %s\n", script_->error().c_str());
        return 1;
    }
    if (!loadFailure_.empty()) {
        std::fprintf(stderr, "digdrop: the game did not start (%s)\n", loadFailure_.c_str());
        return 1;
    }
    if (!options_.validateLevels) return 0;
    std::printf("%d passed, %d failed\n", passed_, failed_);
    std::fflush(stdout);
    // Having no failures is not enough: a run over 10 levels that stops after 4 wins prints "4
    // passed, 0 failed" and still returns 1.
    return failed_ == 0 && levelIndex_ >= levels_.size() ? 0 : 1;
}

}  // namespace dd::cli
