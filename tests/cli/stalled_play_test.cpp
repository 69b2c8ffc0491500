// Scripted sessions on pinned copies of levels (tests/fixtures/levels): play that stalls short of
// the goal brings the camera back to the stalled balls, so digging what the screen shows ends the
// level; a level with no awake ball left fails; a held stroke and a quick flick go where the
// finger went.
#include <fstream>
#include <sstream>

#include "cli/run_fixture.h"
#include "platform/scene_io/assets.h"
#include "processes.h"

using namespace run_test;

namespace {

// The shipped content with the pinned levels over its scenes, in a scratch folder.
fs::path PinnedContent(const std::string& name) {
    fs::path root = dd::Assets::ContentRoot();
    fs::path d = FreshDir(name);
    fs::create_directories(d);
    fs::copy(root, d / "content", fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(root.parent_path() / "tests/fixtures/levels"))
        if (e.path().extension() == ".json")
            fs::copy_file(e.path(), d / "content/scenes" / e.path().filename(),
                          fs::copy_options::overwrite_existing);
    return d;
}

struct Outcome {
    std::string kind;  // "won", "failed" or "" (no outcome)
    double t = 0;
};

// The run's report lines, or its log with `log`.
RunResult RunLevel(const fs::path& d, const std::string& level, int seed, const std::string& steps,
                   bool log = false) {
    std::ofstream(d / "script.txt") << steps;
    RunResult r =
        RunGame("--headless --content '" + (d / "content").string() + "' --scene '" + level +
                    "' --seed " + std::to_string(seed) + " --report --script '" +
                    (d / "script.txt").string() + "' --data-dir '" + (d / "data").string() + "'",
                log);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r;
}

Outcome Play(const fs::path& d, const std::string& level, int seed, const std::string& steps) {
    const RunResult r = RunLevel(d, level, seed, steps);
    // The report line "level N won|failed ... t=T" (no std::regex: GCC 12 warns inside it).
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t t = line.find(" t=");
        if (line.rfind("level ", 0) != 0 || t == std::string::npos) continue;
        for (const char* kind : {"won", "failed"})
            if (line.find(std::string(" ") + kind + " ") != std::string::npos)
                return {kind, std::stod(line.substr(t + 3))};
    }
    return {};
}

// The first drag of the README, then a dig from top to bottom through the middle of the screen
// every four seconds, for a minute.
std::string DigTheMiddle(const std::string& first) {
    std::string s = "wait 1\n" + first + "\n";
    for (int i = 0; i < 15; ++i) s += "wait 3\ndrag 540,350 540,1750 1\n";
    return s;
}

}  // namespace

TEST(StalledPlay, DiggingWhatTheScreenShowsEndsLevelOneOnEverySeed) {
    DD_NEEDS_PROCESSES();
    fs::path d = PinnedContent("stalled-lvl1");
    int wins = 0;
    for (int seed = 1; seed <= 10; ++seed) {
        Outcome o = Play(d, "lvl 1", seed, DigTheMiddle("drag 540,700 560,1500 2"));
        EXPECT_NE(o.kind, "") << "seed " << seed << " never ended";
        if (o.kind == "won") ++wins;
        if (o.kind == "failed") {
            EXPECT_LE(o.t, 60) << "seed " << seed;
        }
    }
    EXPECT_GE(wins, 8);
    fs::remove_all(d);
}

TEST(StalledPlay, AHeldStrokeReachesTheLowerPocketAndALevelWithNoAwakeBallLeftFails) {
    DD_NEEDS_PROCESSES();
    fs::path d = PinnedContent("stalled-lvl3");
    // Held from the first pocket to the lower-left one while the first pocket's balls fall into
    // the tunnel, past the side pocket, whose balls never wake; then down to the container.
    const std::string steps = DigTheMiddle("drag 290,560 440,1750 3") + "wait 20\n";
    Outcome o = Play(d, "lvl 3", 4, steps);
    EXPECT_EQ(o.kind, "failed");
    EXPECT_LE(o.t, 60);
    // Both pockets the stroke joined reached the container: 8 + 6 of the 16 needed.
    EXPECT_NE(RunLevel(d, "lvl 3", 4, steps, true).out.find("left in play, 14 of 16 collected"),
              std::string::npos);
    fs::remove_all(d);
}

TEST(StalledPlay, AQuickFlickFromThePocketToTheContainerWinsLevelOne) {
    DD_NEEDS_PROCESSES();
    fs::path d = PinnedContent("flick-lvl1");
    for (const char* seconds : {"0.1", "0.2"})
        for (int seed = 1; seed <= 3; ++seed)
            EXPECT_EQ(Play(d, "lvl 1", seed,
                           std::string("wait 1\ndrag 540,553 540,1800 ") + seconds + "\nwait 15\n")
                          .kind,
                      "won")
                << seconds << " s, seed " << seed;
    fs::remove_all(d);
}
