/*
 * Turns scene changes, wins, coin changes and lines announced by game code into text that leaves
 * through Line. A win arrives as an event, but a failure is found by looking at the UI state at
 * the end of a frame; a flag shared by both lets one outcome through per scene load.
 */
#include "cli/report.h"

#include <cstdio>

#include "flow/game_manager.h"
#include "flow/ui_manager.h"
#include "platform/core/report_line.h"

namespace dd::cli {
namespace {
std::string Seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", t);
    return buf;
}
}  // namespace

Report::Report(Engine& engine, bool enabled) : engine_(engine), enabled_(enabled) {
    // The scene line comes first, before what the new scene's objects report as they wake.
    sceneToken_ = engine.scenes().activeSceneChanged.Add([this](Scene s) { OnSceneLoaded(s); });
    winToken_ = GameManager::OnWin.Add([this](int points) {
        if (outcomeReported_) return;
        outcomeReported_ = true;
        GameManager* gm = GameManager::Instance();
        Line("level " + std::to_string(GameManager::Currentlevel) + " won collected=" +
             std::to_string(points) + " goal=" + std::to_string(gm ? gm->GetGoal() : 0) +
             " t=" + Seconds(engine_.time().time - sceneStart_));
    });
    moneyToken_ = GameManager::OnMoneyChange.Add([this](int money) {
        // lastCoins_ starts at -1, so a first balance of 0 is still reported; a repeat of the last
        // balance is dropped.
        if (money == lastCoins_) return;
        lastCoins_ = money;
        Line("coins " + std::to_string(money));
    });
    lineToken_ = report::AddListener([this](const std::string& line) { Line(line); });
    engine.AddSystem(this);
}

// The callbacks hold this, so they must be removed before the object goes, and the engine has to
// outlive it.
Report::~Report() {
    engine_.RemoveSystem(this);
    engine_.scenes().activeSceneChanged.Remove(sceneToken_);
    GameManager::OnWin.Remove(winToken_);
    GameManager::OnMoneyChange.Remove(moneyToken_);
    report::RemoveListener(lineToken_);
}

void Report::Line(const std::string& text) {
    // The switch silences only stdout: onLine still gets the text, so the bot and level validation
    // work without --report.
    if (enabled_) {
        std::fputs((text + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    if (onLine) onLine(text);
}

void Report::OnSceneLoaded(const Scene& scene) {
    sceneStart_ = engine_.time().time;
    outcomeReported_ = false;
    sawPlay_ = false;
    Line("scene " + scene.name);
}

void Report::OnEndFrame() {
    // The failed outcome has no event of its own: the level-failed routine sets the state.
    if (UIManager::CurrentState == UIManager::GameState::Play) sawPlay_ = true;
    // A scene loaded after a failure can still find LF in the state, so LF counts only once Play
    // was seen in this scene.
    if (outcomeReported_ || !sawPlay_ || UIManager::CurrentState != UIManager::GameState::LF)
        return;
    outcomeReported_ = true;
    GameManager* gm = GameManager::Instance();
    Line("level " + std::to_string(GameManager::Currentlevel) + " failed lost=" +
         std::to_string(UIManager::count) + " goal=" + std::to_string(gm ? gm->GetGoal() : 0) +
         " t=" + Seconds(engine_.time().time - sceneStart_));
}

}  // namespace dd::cli
