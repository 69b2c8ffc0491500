// The log switch: off silences every level, except content load problems, which always show.
#include <gtest/gtest.h>

#include "platform/core/log.h"

TEST(Log, TheSwitchSilencesEverythingButContentProblems) {
    std::vector<std::string> lines;
    dd::log::SetSink([&](dd::log::Level, std::string_view t) { lines.emplace_back(t); });
    dd::log::SetEnabled(false);
    dd::log::Error("AdManager Start");
    dd::log::Problem("SCENE: lvl 3: unknown field 'waitTimr'");
    dd::log::SetEnabled(true);
    dd::log::Info("back on");
    dd::log::SetSink(nullptr);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"SCENE: lvl 3: unknown field 'waitTimr'", "back on"}));
}
