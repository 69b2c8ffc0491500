// Scripted sessions of the digdrop binary from a fresh data directory, the way a designer checks
// the store and the exit dialog: the script's steps, then what was stored.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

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

// Plays `steps` from a fresh data directory (seed 1, --report); both go when it is done.
struct Session {
    fs::path dir, scriptDir;
    RunResult r;
    Session(const std::string& name, const std::string& steps, const std::string& args = "") {
        dir = FreshDir(name);
        scriptDir = dir.parent_path() / (dir.filename().string() + "-s");
        fs::path script = WriteScript(scriptDir, "session.txt", steps);
        r = RunGame("--headless --seed 1 --report " + args + " --script '" + script.string() +
                    "' --data-dir '" + dir.string() + "'");
    }
    ~Session() {
        fs::remove_all(dir);
        fs::remove_all(scriptDir);
    }
};

// The launch, its interstitial and the first launch's welcome gift, claimed.
const char* kPastTheWelcome =
    "ads watch\n"
    "wait 10\n"
    "press CLAIM\n"
    "wait 1\n";

}  // namespace

TEST(ScriptedSession, AWatchedVideoOnTheStorePageSelectsTheCone) {
    DD_NEEDS_PROCESSES();
    Session s("script-cone", std::string(kPastTheWelcome) +
                                 "press SHAPES\n"
                                 "wait 1\n"
                                 "press Cone\n"
                                 "wait 12\n");
    ASSERT_EQ(s.r.exitCode, 0) << s.r.out;
    EXPECT_NE(s.r.out.find("ad rewarded rewarded\n"), std::string::npos) << s.r.out;
    EXPECT_EQ(Pref(s.dir, "object_lock_status"), "11000");
    EXPECT_EQ(Pref(s.dir, "selected_object"), "1");
    EXPECT_EQ(Pref(s.dir, "Selected"), "Cone");
}

TEST(ScriptedSession, AfterFailedVideoLoadsTheStorePageGetsTheConeOnceTheNetworkFills) {
    DD_NEEDS_PROCESSES();
    Session s("script-nofill-cone",
              "ads nofill\n" +  // the launch's video fails
                  std::string(kPastTheWelcome) +
                  "ads fill\n"
                  "press SHAPES\n"  // asks again
                  "press Cone\n"    // still on its way: the toast
                  "wait 1\n"
                  "press Cone\n"
                  "wait 12\n");
    ASSERT_EQ(s.r.exitCode, 0) << s.r.out;
    const size_t failed = s.r.out.find("ad rewarded failed\n");
    ASSERT_NE(failed, std::string::npos) << s.r.out;
    const size_t toast = s.r.out.find("toast Reward Ad not available at this time\n", failed);
    EXPECT_NE(toast, std::string::npos) << s.r.out;
    const size_t paid = s.r.out.find("ad rewarded rewarded\n", toast);
    EXPECT_NE(paid, std::string::npos) << s.r.out;
    EXPECT_EQ(s.r.out.find("ad rewarded rewarded\n", paid + 1), std::string::npos) << s.r.out;
    EXPECT_EQ(Pref(s.dir, "object_lock_status"), "11000");
    EXPECT_EQ(Pref(s.dir, "Selected"), "Cone");
}

TEST(ScriptedSession, BackOpensAndClosesTheExitDialogAndYesEndsTheRunWithTheBalanceSaved) {
    DD_NEEDS_PROCESSES();
    Session s("script-exit", std::string(kPastTheWelcome) +
                                 "back\nwait 1\nback\nwait 1\n"  // open, close
                                 "back\nwait 1\npress YES\n"
                                 // Had the run gone on, these would start level 1.
                                 "wait 2\npress PLAY\nwait 3\n");
    EXPECT_EQ(s.r.exitCode, 0) << s.r.out;
    const std::string exitLines =
        "popup ExitPopUp open\npopup ExitPopUp close\npopup ExitPopUp open\n";
    EXPECT_NE(s.r.out.find(exitLines), std::string::npos) << s.r.out;
    EXPECT_EQ(s.r.out.find("scene lvl 1"), std::string::npos) << s.r.out;
    EXPECT_EQ(Pref(s.dir, "Money"), "51000");  // the start's 50000 and the welcome gift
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

TEST(ScriptedSession, WhereTheGameCannotQuitYesThanksThePlayerAndPlayAgainGoesOn) {
    DD_NEEDS_PROCESSES();
    Session s("script-no-quit",
              std::string(kPastTheWelcome) +
                  "back\nwait 1\npress YES\nwait 1\n"
                  "press PLAY AGAIN\nwait 1\npress PLAY\nwait 3\n",
              "--no-quit");
    ASSERT_EQ(s.r.exitCode, 0) << s.r.out;
    EXPECT_NE(s.r.out.find("popup ExitPopUp close\npopup ThanksForPlaying open\n"),
              std::string::npos)
        << s.r.out;
    EXPECT_NE(s.r.out.find("popup ThanksForPlaying close\n"), std::string::npos) << s.r.out;
    EXPECT_NE(s.r.out.find("scene lvl 1\n"), std::string::npos) << s.r.out;
    EXPECT_EQ(Pref(s.dir, "Money"), "51000");
}

TEST(ScriptedSession, TheBackKeyOverAnAdClosesTheAdNotTheGame) {
    DD_NEEDS_PROCESSES();
    Session s("script-back-over-ad",
              "ads fill\n"
              "wait 4.5\n"  // the launch interstitial is up, its close button not yet
              "back\nwait 1\nback\nwait 2\n"
              "back\nwait 1\n"  // now it closes
              "press CLAIM\nwait 1\n"
              "press SHAPES\nwait 1\npress Cone\nwait 1\n"
              "back\nwait 1\n"  // a reward video closes at once, unpaid
              "back\nwait 1\n");
    ASSERT_EQ(s.r.exitCode, 0) << s.r.out;
    const std::string& out = s.r.out;
    const size_t closed = out.find("ad interstitial closed\n");
    ASSERT_NE(closed, std::string::npos) << out;
    ASSERT_NE(out.find("ad rewarded closed\n", closed), std::string::npos) << out;
    EXPECT_EQ(out.find("ad rewarded rewarded\n"), std::string::npos) << out;
    // Only the last back, with no ad up, reaches the exit dialog.
    EXPECT_GT(out.find("popup ExitPopUp open\n"), out.find("ad rewarded closed\n")) << out;
    EXPECT_EQ(out.find("popup ExitPopUp open\n"), out.rfind("popup ExitPopUp open\n")) << out;
    EXPECT_NE(Pref(s.dir, "object_lock_status"), "11000");  // no Cone
}

// The two skin pages, in both orders: a skin unlocked on either is owned on both, never charged
// for again, and each page shows the other's choice when it opens. Every line a page reports is
// what it shows at that moment.
struct SkinPagesCase {
    const char* name;
    const char* steps;
    std::vector<std::string> pages;  // the pages' report lines, in order
    std::map<std::string, std::string> stored;
    const char* lastCoins;  // the last "coins" line
};

TEST(ScriptedSession, TheTwoSkinPagesAgreeInEitherOrder) {
    DD_NEEDS_PROCESSES();
    const std::string locked =
        " Diamond=16000$ Donut=20000$ Cylinder=25000$ Capsule=30000$ "
        "Pyramid=40000$";
    const SkinPagesCase cases[] = {
        {"shapes-then-skins",
         "press SHAPES\nwait 1\npress Cone\nwait 12\npress BACK\nwait 1\n"
         "press SKINS\nwait 1\npress Cone\nwait 1\n",
         {"shop SHAPES Ball=SELECTED Cone=WATCH Cube=WATCH Diamond=WATCH Donut=WATCH",
          "shop SHAPES Ball=SELECT Cone=SELECTED Cube=WATCH Diamond=WATCH Donut=WATCH",
          "shop SKINS Ball=OWNED Cone=OWNED/SELECTED Cube=12000$" + locked},
         {{"object_lock_status", "11000"},
          {"selected_object", "1"},
          {"Selected", "Cone"},
          {"ConeIsUnlocked", "<none>"},
          {"Money", "51000"}},
         "coins 51000"},
        {"skins-then-shapes",
         "press SKINS\nwait 1\npress Cube\nwait 1\npress BACK\nwait 1\n"
         "press SHAPES\nwait 1\npress Cube\nwait 1\n",
         {"shop SKINS Ball=OWNED/SELECTED Cone=8000$ Cube=12000$" + locked,
          "shop SKINS Ball=OWNED Cone=8000$ Cube=OWNED/SELECTED" + locked,
          "shop SHAPES Ball=SELECT Cone=WATCH Cube=SELECTED Diamond=WATCH Donut=WATCH"},
         {{"object_lock_status", "<none>"},  // its default, 10000: never written
          {"selected_object", "2"},
          {"Selected", "Cube"},
          {"CubeIsUnlocked", "1"},
          {"Money", "39000"}},
         "coins 39000"},
    };
    for (const SkinPagesCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(std::string("script-") + c.name, std::string(kPastTheWelcome) + c.steps);
        const RunResult& r = s.r;
        ASSERT_EQ(r.exitCode, 0) << r.out;
        std::vector<std::string> pages;
        std::string lastCoins;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("shop ", 0) == 0) pages.push_back(line);
            if (line.rfind("coins ", 0) == 0) lastCoins = line;
        }
        EXPECT_EQ(pages, c.pages) << r.out;
        EXPECT_EQ(lastCoins, c.lastCoins);
        // No video for a shape that is owned already.
        if (std::string(c.name) == "skins-then-shapes") {
            EXPECT_EQ(r.out.find("ad rewarded rewarded"), std::string::npos) << r.out;
        }
        for (const auto& [key, value] : c.stored) EXPECT_EQ(Pref(s.dir, key), value) << key;
    }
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
    // What a won level leaves to close before NEXT: the pop-ups due after it.
    const std::string next = "press NEXT\nwait 4\n";
    const std::string unlockOffer = "press No Thanks\nwait 1\n";
    const std::string afterLevel[] = {next, unlockOffer + next, "press NO THANKS\nwait 1\n" + next,
                                      "press Close\nwait 1\n" + next, unlockOffer + next};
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
    for (size_t i = 0; i < std::size(levels); ++i) steps += levels[i] + afterLevel[i];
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
