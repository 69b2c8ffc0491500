// The toast line: each message restarts the line's appearance and reports itself; the line hides
// itself a few seconds later, also while the game clock stands still.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "ads/ad_manager.h"
#include "ads/toast_handler.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/report_line.h"
#include "platform/core/time.h"
#include "platform/ui/widgets.h"

namespace {
// Counts how often the line was enabled: its appearance animation would run each time.
struct Appearances : dd::Component {
    int count = 0;
    void OnEnable() override { ++count; }
};
}  // namespace

TEST(ToastHandler, EachMessageRestartsTheLineAndItHidesByItself) {
    dd::Engine engine;
    dd::GameObject* holder = engine.CreateObjectForBuilding("Toast holder");
    dd::GameObject* line = engine.CreateObject("Line", &holder->transform());
    auto* appearances = line->AddComponent<Appearances>();
    auto* toast = holder->AddComponent<ToastHandler>();
    toast->line = line;
    toast->lineText = line->AddComponent<dd::Text>();
    toast->showSeconds = 1;
    engine.FinishBuilding(*holder);
    EXPECT_FALSE(line->activeSelf());  // hidden when created

    std::vector<std::string> lines;
    int token = dd::report::AddListener([&](const std::string& l) { lines.push_back(l); });
    dd::Time::SetTimeScale(0);  // an ad card is up: the toast still goes
    AdManager manager;          // not in the scene: only its forwarding is used
    manager.ShowToast("Reward Ad not available at this time");
    toast->ShowToast("Coins added");
    dd::report::RemoveListener(token);
    EXPECT_EQ(lines, (std::vector<std::string>{"toast Reward Ad not available at this time",
                                               "toast Coins added"}));
    EXPECT_EQ(toast->lineText->text, "Coins added");
    EXPECT_EQ(appearances->count, 2);
    EXPECT_TRUE(toast->IsShowing());
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
    EXPECT_TRUE(toast->IsShowing());
    for (int i = 0; i < 40; ++i) engine.Tick(1.0f / 60);
    EXPECT_FALSE(toast->IsShowing());
    dd::Time::SetTimeScale(1);
}
