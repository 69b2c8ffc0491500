#pragma once
// One run of the game: the scene source and build list, the first scene, the autoplay bot, and
// level validation (every level of the build list played by the bot, one line each).
#include <memory>
#include <string>

#include "bot/autoplay.h"
#include "cli/options.h"
#include "cli/report.h"
#include "cli/script_runner.h"
#include "platform/core/engine.h"

namespace dd {
class SceneFileSource;
}

namespace dd::cli {

// Seconds of game time before a validated or proved level counts as failed.
inline constexpr double kLevelTimeout = 120;
// The fixed frame step of every headless run: the game, validation, proofs and the editor.
inline constexpr float kHeadlessStep = 1.0f / 60.0f;

// The random seed of a validated level: seed * 7919 + level, wrapped for any int seed.
int LevelSeed(int seed, int level);

// Every component type the scene files may name. Idempotent.
void RegisterAllComponents();

class GameSession {
public:
    GameSession(Engine& engine, const Options& options, Report& report);
    ~GameSession();
    bool Start(std::string& error);
    // The bot or a script drives the input (not the window).
    bool HasBot() const { return bot_ != nullptr || script_ != nullptr; }
    bool Finished() const { return finished_ || (script_ && script_->Done()); }
    int ExitCode() const;

private:
    void OnLine(const std::string& line);
    void StartLevel(int number);

    Engine& engine_;
    const Options& options_;
    Report& report_;
    std::unique_ptr<SceneFileSource> source_;
    std::unique_ptr<bot::AutoplayBot> bot_;
    std::unique_ptr<ScriptRunner> script_;
    int outcomes_ = 0;
    bool finished_ = false;
    std::string
        loadFailure_;  // the report line of a launch whose menu did not load, until one does
    // Level validation.
    std::vector<int> levels_;
    size_t levelIndex_ = 0;
    int passed_ = 0, failed_ = 0;
    double levelStart_ = 0;
    int sceneToken_ = 0;
    bool awaitingOutcome_ = false;
    bool advancePending_ = false;
    class Watchdog;
    std::unique_ptr<Watchdog> watchdog_;
};

// `digdrop notifications`: the scheduled reminders, one per line.
int ListNotifications(const Options& options);

}  // namespace dd::cli
