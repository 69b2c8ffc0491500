#pragma once
// --report: one stable, parseable line per event of note on stdout:
//   seed <n>          the random seed of the run, first
//   scene <name>
//   level <n> won collected=<c> goal=<g> t=<seconds>
//   level <n> failed lost=<l> goal=<g> t=<seconds>
//   coins <balance>
//   panel won         the result panel takes its won look (once the win is kept)
// and every line game code announces through dd::report (popup, toast, open, ad, analytics).
// t is game time since the level scene loaded, in seconds with two decimals.
#include <functional>
#include <string>

#include "platform/core/engine.h"

namespace dd::cli {

class Report : public EngineSystem {
public:
    Report(Engine& engine, bool enabled);
    ~Report() override;
    void OnEndFrame() override;

    // Every line also goes to these listeners (the autoplay bot and level validation watch them).
    std::function<void(const std::string&)> onLine;

private:
    void Line(const std::string& text);
    void OnSceneLoaded(const Scene& scene);

    Engine& engine_;
    bool enabled_;
    int sceneToken_ = 0;
    int winToken_ = 0, moneyToken_ = 0, lineToken_ = 0;
    double sceneStart_ = 0;
    bool outcomeReported_ = false;
    bool sawPlay_ = false;  // a new level's state is stale until its failure zone resets it
    int lastCoins_ = -1;
};

}  // namespace dd::cli
