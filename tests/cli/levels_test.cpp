// The shipped levels: what each must hold, and that the bot, playing only through the pointer,
// wins every one of them whatever the ball sizes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "processes.h"

namespace fs = std::filesystem;

namespace {
const std::string kBinary = std::string(DD_BINARY_DIR) + "/digdrop";
const fs::path kScenes = fs::path(DD_CONTENT_DIR) / "scenes";

// A missing or malformed file makes parse throw, so the calling test fails there and does not go
// on with an empty document.
nlohmann::json Load(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Every component of `type` in the objects and their children, through `f`.
template <class F>
void ForEachComponent(const nlohmann::json& objects, const std::string& type, F&& f) {
    // Walks depth first, an object's own components before its children's. The defaults given to
    // value let an object without components, or a component without a type, pass as no match.
    for (const auto& o : objects) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == type) f(o, c);
        // The contains check must come first: on a const json, operator[] with an absent key is
        // not allowed.
        if (o.contains("children")) ForEachComponent(o["children"], type, f);
    }
}

// Levels 1 and 2 teach digging with coloured balls only; from level 3 on some sleep. Every hint
// teaches one thing once: no key is used by two levels.
TEST(Levels, ElevenLevelsOfTenToFortyBallsWithEveryKindOfMovingObstacle) {
    nlohmann::json build = Load(kScenes / "build.json");
    // Stops here on a wrong count, because the loop indexes up to 12: two scenes precede the
    // levels, so "lvl 1" sits at index 2 and "lvl 11" at index 12, the last of 13.
    ASSERT_EQ(build["scenes"].size(), 13u);
    bool physicsSpinner = false, transformSpinner = false, slider = false;
    std::set<std::string> hintKeys;
    for (int n = 1; n <= 11; ++n) {
        std::string name = "lvl " + std::to_string(n);
        EXPECT_EQ(build["scenes"][size_t(n + 1)], name);
        nlohmann::json scene = Load(kScenes / (name + ".json"));
        int balls = 0, preactive = 0;
        // Counts top-level objects only; a ball nested in another object's children would not be
        // found. A ball without the override counts as asleep.
        for (const auto& o : scene["objects"]) {
            if (o.value("prefab", "") != "Ball") continue;
            ++balls;
            if (o.contains("overrides") && o["overrides"].value("Ball.isPreactive", false))
                ++preactive;
        }
        EXPECT_GE(balls, 10) << name;
        EXPECT_LE(balls, 40) << name;
        EXPECT_GE(preactive, 1) << name;
        if (n >= 3) {
            EXPECT_LT(preactive, balls) << name;
        } else
            EXPECT_EQ(preactive, balls) << name;
        // insert reports false for a key already in the set, so a repeat within one level fails as
        // well as one across levels.
        ForEachComponent(scene["objects"], "LevelHint", [&](auto&, auto& c) {
            EXPECT_TRUE(hintKeys.insert(c["key"].template get<std::string>()).second) << name;
        });
        // The flags gather over all levels: one level holding each kind is enough.
        ForEachComponent(scene["objects"], "Rotating",
                         [&](auto&, auto&) { physicsSpinner = true; });
        ForEachComponent(scene["objects"], "Rotateobject",
                         [&](auto&, auto&) { transformSpinner = true; });
        ForEachComponent(scene["objects"], "Shuttle", [&](auto&, auto&) { slider = true; });
    }
    EXPECT_TRUE(physicsSpinner);
    EXPECT_TRUE(transformSpinner);
    EXPECT_TRUE(slider);
    EXPECT_GE(hintKeys.size(), 5u);
    int sets = 0;
    for (const auto& f : fs::directory_iterator(fs::path(DD_CONTENT_DIR) / "prefabs" / "Prebuilds"))
        sets += f.path().extension() == ".json";
    EXPECT_GE(sets, 4);
}

TEST(Levels, TheBotWinsEveryLevelForFiveSeeds) {
    DD_NEEDS_PROCESSES();
    for (int seed = 1; seed <= 5; ++seed) {
        // The quotes keep a binary path with spaces as one shell word. Dropping stderr leaves only
        // standard output to search.
        std::string cmd = "'" + kBinary + "' --headless --validate-levels --seed " +
                          std::to_string(seed) + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        std::string out;
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        // pclose returns a wait status, not the exit code, so WIFEXITED is asked before
        // WEXITSTATUS has a meaning.
        int status = pclose(p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "seed " << seed << "\n"
                                                                   << out;
        // The exit code alone would not show how many levels were played; this line does.
        EXPECT_NE(out.find("11 passed, 0 failed\n"), std::string::npos) << "seed " << seed << "\n"
                                                                        << out;
    }
}

}  // namespace
