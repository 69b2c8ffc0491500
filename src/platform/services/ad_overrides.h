#pragma once
// Live overrides of the sandbox ad network's settings, for the command line's --ads and a
// script's "ads fill|nofill|watch|close-early" steps. The sandbox reads them at every request, so a
// change applies to the next request. Main thread only.
#include <optional>

namespace dd::services {

// Who ends a creative on screen. Player: it waits for a press of its close button (a person, the
// bot or a script's press). The others end it by themselves, for scripts: WatchToEnd once it is
// closable (a rewarded video after its countdown, so the reward is earned), CloseEarly as soon as
// it shows (a rewarded video without its reward).
enum class AdViewing { Player, WatchToEnd, CloseEarly };

struct AdOverrides {
    std::optional<float> fillRate;  // 1 every request fills, 0 none does
    bool flaky = false;             // add the settings' error mix even where they have none
    AdViewing viewing = AdViewing::Player;
};

AdOverrides& AdOverride();

}  // namespace dd::services
