// Scripted sessions of the digdrop binary from a fresh data directory, the way a designer checks
// the store and the exit dialog: the script's steps, then what was stored.
#include <fstream>

#include "cli/run_fixture.h"
#include "processes.h"

using namespace run_test;

namespace {

fs::path WriteScript(const fs::path& dir, const std::string& name, const std::string& steps) {
    fs::create_directories(dir);
    fs::path file = dir / name;
    std::ofstream(file) << steps;
    return file;
}

// The launch, its interstitial and the first launch's welcome gift, claimed.
const char* kPastTheWelcome =
    "ads watch\n"
    "wait 10\n"
    "press CLAIM\n"
    "wait 1\n";

}  // namespace

TEST(ScriptedSession, AWatchedVideoOnTheStorePageSelectsTheCone) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("script-cone");
    fs::path script = WriteScript(d.parent_path() / (d.filename().string() + "-s"), "cone.txt",
                                  std::string(kPastTheWelcome) +
                                      "press SHAPES\n"
                                      "wait 1\n"
                                      "press Cone\n"
                                      "wait 12\n");
    RunResult r = RunGame("--headless --seed 1 --report --script '" + script.string() +
                          "' --data-dir '" + d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ad rewarded rewarded\n"), std::string::npos) << r.out;
    EXPECT_EQ(Pref(d, "object_lock_status"), "11000");
    EXPECT_EQ(Pref(d, "selected_object"), "1");
    EXPECT_EQ(Pref(d, "Selected"), "Cone");
    fs::remove_all(d);
    fs::remove_all(script.parent_path());
}

TEST(ScriptedSession, BackOpensAndClosesTheExitDialogAndYesEndsTheRunWithTheBalanceSaved) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("script-exit");
    fs::path script = WriteScript(d.parent_path() / (d.filename().string() + "-s"), "exit.txt",
                                  std::string(kPastTheWelcome) +
                                      "back\nwait 1\nback\nwait 1\n"  // open, close
                                      "back\nwait 1\npress YES\n"
                                      // Had the run gone on, these would start level 1.
                                      "wait 2\npress PLAY\nwait 3\n");
    RunResult r = RunGame("--headless --seed 1 --report --script '" + script.string() +
                          "' --data-dir '" + d.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const std::string exitLines =
        "popup ExitPopUp open\npopup ExitPopUp close\npopup ExitPopUp open\n";
    EXPECT_NE(r.out.find(exitLines), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("scene lvl 1"), std::string::npos) << r.out;
    EXPECT_EQ(Pref(d, "Money"), "51000");  // the start's 50000 and the welcome gift
    fs::remove_all(d);
    fs::remove_all(script.parent_path());
}

// A script that is no file to read, or a bad line, stops the run before it starts: exit 1.
TEST(ScriptedSession, ARefusedScriptEndsTheRunWithExitOne) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("script-refused");
    fs::path bad = WriteScript(d, "bad.txt", "wait 1\nwait 1e7\n");
    for (const std::string& script : {std::string("/dev/zero"), bad.string()}) {
        RunResult r = RunGame("--headless --frames 5 --script '" + script + "' --data-dir '" +
                                  (d / "data").string() + "'",
                              true);
        EXPECT_EQ(r.exitCode, 1) << script;
        EXPECT_NE(r.out.find(script), std::string::npos) << r.out;
    }
    fs::remove_all(d);
}

// A level's hint shows at its start until the first touch, and once dismissed never again with
// the same data; each hint has its own key, so another level's hint still shows.
TEST(ScriptedSession, AHintShowsUntilTheFirstTouchAndNeverAgain) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("script-hint");
    fs::path dir = d.parent_path() / (d.filename().string() + "-s");
    fs::path look = WriteScript(dir, "look.txt", "wait 2\n");
    fs::path touch = WriteScript(dir, "touch.txt", "wait 1\ndrag 540,700 540,900 1\nwait 1\n");
    auto run = [&](const std::string& level, const fs::path& script) {
        RunResult r = RunGame("--headless --seed 1 --report --scene '" + level + "' --script '" +
                              script.string() + "' --data-dir '" + d.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return r.out;
    };
    struct Step {
        const char* level;
        const fs::path& script;
        bool shown, dismissed;
    };
    const Step steps[] = {
        {"lvl 1", look, true, false},    // no touch: it stays up, and comes back next time
        {"lvl 1", touch, true, true},    // the first touch takes it away
        {"lvl 1", touch, false, false},  // and it never shows again
        {"lvl 3", look, false, false},   // lvl 3 teaches something else
    };
    for (const Step& s : steps) {
        const std::string out = run(s.level, s.script);
        SCOPED_TRACE(out);
        EXPECT_EQ(out.find("hint hint_dig shown") != std::string::npos, s.shown);
        EXPECT_EQ(out.find("hint hint_dig dismissed") != std::string::npos, s.dismissed);
    }
    EXPECT_EQ(Pref(d, "hint_dig"), "1");
    EXPECT_NE(run("lvl 3", look).find("hint hint_wake shown"), std::string::npos);
    EXPECT_EQ(Pref(d, "hint_wake"), "<none>");  // shown, not yet dismissed
    fs::remove_all(d);
    fs::remove_all(dir);
}

// A fresh player's first five levels by hand, as drags on the screen, each level dug the way its
// layout shows: from the cup (or the lowest pocket on screen) back up to the coloured balls.
// Every level is won with every ball, no stroke wasted on a dead end.
TEST(ScriptedSession, AFreshPlayerWinsTheFirstFiveLevelsWithEveryBall) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("script-first-levels");
    const std::string next = "press Close\nwait 1\npress NO THANKS\nwait 1\npress NEXT\nwait 4\n";
    const std::string levels[] = {
        // 1: straight down from the pocket to the cup.
        "drag 540,560 540,1500 2\nwait 10\n",
        // 2: one slanting stroke from the top-left pocket to the cup on the right.
        "drag 240,560 800,1750 3\nwait 12\n",
        // 3: the grey pocket to the cup, then the coloured pocket to the grey one.
        "drag 740,990 450,1800 2\nwait 0.3\ndrag 260,590 740,970 2\nwait 15\n",
        // 4: grey to grey, coloured to grey; once the camera has followed, the last pocket to
        // the cup.
        "drag 330,1080 760,1800 2\nwait 0.3\ndrag 800,590 330,1060 2\nwait 5\n"
        "drag 760,690 400,1460 2\nwait 12\n",
        // 5: the same, round the left of the peg cave under the coloured pocket.
        "drag 290,1480 780,1830 2\nwait 0.3\ndrag 300,880 280,1400 2\nwait 0.3\n"
        "drag 540,600 300,880 1.5\nwait 5\ndrag 740,700 380,1460 2\nwait 12\n",
    };
    std::string steps = std::string(kPastTheWelcome) + "press PLAY\nwait 3\n";
    for (const std::string& level : levels) steps += level + next;
    fs::path script =
        WriteScript(d.parent_path() / (d.filename().string() + "-s"), "first.txt", steps);
    RunResult r = RunGame("--headless --seed 1 --report --script '" + script.string() +
                          "' --data-dir '" + d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const char* wins[] = {"level 1 won collected=10 ", "level 2 won collected=12 ",
                          "level 3 won collected=14 ", "level 4 won collected=21 ",
                          "level 5 won collected=22 "};
    for (const char* won : wins) EXPECT_NE(r.out.find(won), std::string::npos) << won << r.out;
    EXPECT_EQ(r.out.find(" failed "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene lvl 6\n"), std::string::npos) << r.out;
    fs::remove_all(d);
    fs::remove_all(script.parent_path());
}
