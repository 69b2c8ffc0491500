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
        " Diamond=1000$ Donut=1500$ Cylinder=2000$ Capsule=2500$ "
        "Pyramid=3000$";
    const SkinPagesCase cases[] = {
        {"shapes-then-skins",
         "press SHAPES\nwait 1\npress Cone\nwait 12\npress BACK\nwait 1\n"
         "press SKINS\nwait 1\npress Cone\nwait 1\n",
         {"shop SHAPES Ball=SELECTED Cone=WATCH Cube=WATCH Diamond=WATCH Donut=WATCH",
          "shop SHAPES Ball=SELECT Cone=SELECTED Cube=WATCH Diamond=WATCH Donut=WATCH",
          "shop SKINS Ball=OWNED Cone=OWNED/SELECTED Cube=750$" + locked},
         {{"object_lock_status", "11000"},
          {"selected_object", "1"},
          {"Selected", "Cone"},
          {"ConeIsUnlocked", "<none>"},
          {"Money", "51000"}},
         "coins 51000"},
        {"skins-then-shapes",
         "press SKINS\nwait 1\npress Cube\nwait 1\npress BACK\nwait 1\n"
         "press SHAPES\nwait 1\npress Cube\nwait 1\n",
         {"shop SKINS Ball=OWNED/SELECTED Cone=500$ Cube=750$" + locked,
          "shop SKINS Ball=OWNED Cone=500$ Cube=OWNED/SELECTED" + locked,
          "shop SHAPES Ball=SELECT Cone=WATCH Cube=SELECTED Diamond=WATCH Donut=WATCH"},
         {{"object_lock_status", "<none>"},  // its default, 10000: never written
          {"selected_object", "2"},
          {"Selected", "Cube"},
          {"CubeIsUnlocked", "1"},
          {"Money", "50250"}},
         "coins 50250"},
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
        if (std::string(c.name) == "skins-then-shapes")
            EXPECT_EQ(r.out.find("ad rewarded rewarded"), std::string::npos) << r.out;
        for (const auto& [key, value] : c.stored) EXPECT_EQ(Pref(s.dir, key), value) << key;
    }
}
