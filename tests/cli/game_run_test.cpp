// The game as a player or CI runs it: the digdrop binary, headless, with the autoplay bot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_fixture.h"
#include "processes.h"

using namespace run_test;

// Runs the game as a child process and judges it from outside, by exit code, report lines and what
// it leaves in its data directory. Tests that look at stored state give the run a directory of
// their own through --data-dir, read it back once the process has ended, and remove it last.
// Reports are checked by position: a line found at a smaller offset was printed earlier. Sessions
// come from the autoplay bot or from script files, and the scripted ones set how ads behave so
// that a skip can be paid for, refused or delayed.
TEST(GameRun, MenuToTwoWonLevelsSavesProgressAndCoins) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("two-levels");
    RunResult r = RunGame("--headless --scene Loader --autoplay --levels 2 --report --data-dir '" +
                          d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("scene Loader\n"), std::string::npos) << r.out;
    size_t won1 = r.out.find("level 1 won collected=");
    size_t won2 = r.out.find("level 2 won collected=");
    ASSERT_NE(won1, std::string::npos) << r.out;
    ASSERT_NE(won2, std::string::npos) << r.out;
    // A missing scene line fails here too: find then returns npos, the largest size_t, which is
    // not below won1.
    EXPECT_LT(r.out.find("scene lvl 1\n"), won1);
    EXPECT_LT(won1, r.out.find("scene lvl 2\n"));
    // stoi stops at the first character that is not a digit, so the rest of the report after the
    // number does no harm. Only level 1's amount enters the expected balance below: with 120
    // collected, Money must be 51120.
    int collected = std::stoi(r.out.substr(won1 + std::string("level 1 won collected=").size()));
    EXPECT_EQ(Pref(d, "TotalUnlockedLevels"), "3");
    // A fresh data dir: the bot claimed the welcome gift (1000) in the menu first.
    EXPECT_EQ(Pref(d, "Money"), std::to_string(50000 + 1000 + collected));
    fs::remove_all(d);
}

TEST(GameRun, AKilledRunKeepsItsProgressAndTheNextRunGoesOn) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("killed");
    // Play on until the second level has started, then kill the process without warning.
    int fds[2];
    // The pipe has to exist before the fork so that both processes hold its ends.
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        std::string dir = d.string();
        execl(kBinary.c_str(), kBinary.c_str(), "--headless", "--scene", "Loader", "--autoplay",
              "--report", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process, and the parent then sees the end of the pipe.
        _exit(127);
    }
    // The parent must drop its own write end. While it stayed open, fgets would never see the end
    // of the output if the game died early, and the loop would hang.
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char buf[512];
    // fgets keeps the newline, so the comparison is with a whole line. The loop ends at that line
    // or at the end of the output, and the flag tells which it was.
    bool inSecond = false;
    while (!inSecond && fgets(buf, sizeof buf, out)) inSecond = std::string(buf) == "scene lvl 2\n";
    // SIGKILL cannot be caught, so the game gets no chance to save on the way out: whatever Pref
    // finds was already stored while it played. Waiting for the process makes sure it is gone
    // before its database is read.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fclose(out);
    // Asserted only after the child is killed and reaped, since a failed ASSERT returns at once
    // and would leave it running.
    ASSERT_TRUE(inSecond);
    EXPECT_EQ(Pref(d, "TotalUnlockedLevels"), "2");

    // The same directory again, so the stored 2 decides where play starts. One more win must lift
    // it to 3.
    RunResult next = RunGame(
        "--headless --scene Loader --autoplay --levels 1 --report --data-dir '" + d.string() + "'");
    EXPECT_NE(next.out.find("scene lvl 2\n"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("level 2 won"), std::string::npos) << next.out;
    EXPECT_EQ(Pref(d, "TotalUnlockedLevels"), "3");
    fs::remove_all(d);
}

TEST(GameRun, EverySceneRunsHeadlessAndLeavesThePrefsTable) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("scenes");
    for (const char* scene : {"Loader", "lvl 1", "lvl 2"}) {
        RunResult r = RunGame(std::string("--headless --scene '") + scene +
                              "' --frames 120 --report --data-dir '" + d.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << scene;
        EXPECT_NE(r.out.find(std::string("scene ") + scene + "\n"), std::string::npos) << r.out;
    }
    sqlite3* db = nullptr;
    // Opened directly because the table's definition is wanted here, not a value in it.
    ASSERT_EQ(sqlite3_open((d / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // sqlite_master keeps the CREATE TABLE text as it was written, so the search below depends on
    // its exact spelling and spacing, not just on an equivalent constraint.
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                  .find("type TEXT NOT NULL CHECK(type IN ('int','float','string'))"),
              std::string::npos);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    fs::remove_all(d);
}

// --content plays another folder without a rebuild; a folder that is not content is refused.
TEST(GameRun, ContentComesFromTheFolderGiven) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("content");
    fs::create_directories(d / "scenes");
    // The smallest content used here is a build list with one scene and that scene's file. Each
    // temporary stream closes at the end of its statement, so both files are complete before the
    // game starts.
    std::ofstream(d / "scenes" / "build.json") << R"({"scenes": ["Tiny"]})";
    std::ofstream(d / "scenes" / "Tiny.json") << R"({"objects": [{"name": "Only"}]})";
    // The data directory lies inside the content folder, so the one remove_all at the end clears
    // both.
    RunResult r =
        RunGame("--headless --content '" + d.string() +
                "' --scene Tiny --frames 3 --report --data-dir '" + (d / "data").string() + "'");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("scene Tiny\n"), std::string::npos) << r.out;
    // The shipped content is not in this folder.
    EXPECT_NE(
        RunGame("--headless --content '" + d.string() + "' --scene Loader --frames 1").exitCode, 0);
    // One folder too deep: there is no scenes/build.json below it, so the folder itself is
    // refused, with exit code 2.
    EXPECT_EQ(RunGame("--headless --content '" + (d / "scenes").string() + "' --frames 1").exitCode,
              2);
    fs::remove_all(d);
}

TEST(GameRun, EachLaunchDrawsAFreshSeedAndReportsIt) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("seeds");
    auto seedOf = [&](const std::string& extra) {
        RunResult r = RunGame("--headless --scene 'lvl 1' --frames 2 --report --data-dir '" +
                              d.string() + "'" + extra);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix.
        EXPECT_EQ(r.out.rfind("seed ", 0), 0u) << r.out;  // the first line, before the scene
        return r.out.substr(0, r.out.find('\n'));
    };
    std::set<std::string> seeds;
    // The set drops repeats, so a size above 1 means that at least two of the three launches
    // differed.
    for (int i = 0; i < 3; ++i) seeds.insert(seedOf(""));
    EXPECT_GT(seeds.size(), 1u);  // three equal draws out of 99999: practically never
    EXPECT_EQ(seedOf(" --seed 42"), "seed 42");
    fs::remove_all(d);
}

TEST(GameRun, AMissingSceneExitsNonZeroWithOneLine) {
    DD_NEEDS_PROCESSES();
    RunResult r = RunGame("--headless --scene 'lvl 99' --frames 1", true);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("digdrop: no scene named 'lvl 99' in the build list\n"), std::string::npos)
        << r.out;
}

// A screenshot that cannot be written is found before the run, not after it.
TEST(GameRun, AnUnwritableScreenshotPathStopsTheRunAtOnce) {
    DD_NEEDS_PROCESSES();
    RunResult r = RunGame("--headless --seconds 86400 --screenshot /no/such/folder/x.png", true);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("digdrop: --screenshot /no/such/folder/x.png: cannot write there"),
              std::string::npos)
        << r.out;
}

TEST(GameRun, TheBotWinsEveryLevelOfTheBuildList) {
    DD_NEEDS_PROCESSES();
    RunResult r = RunGame("--headless --validate-levels");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The leading newline ties the count to the start of a line; without it "111 passed, 0 failed"
    // would match as well. The 11 here and in the loop must follow the length of the build list.
    EXPECT_NE(r.out.find("\n11 passed, 0 failed\n"), std::string::npos) << r.out;
    for (int level = 1; level <= 11; ++level)
        EXPECT_NE(r.out.find("level " + std::to_string(level) + " won collected="),
                  std::string::npos)
            << r.out;
}

namespace {
// Makes the directory if needed and always uses the same file name, so a second call in one
// directory replaces the first script. The file is closed before its path is returned, so the game
// reads the whole text.
fs::path WriteScript(const fs::path& dir, const std::string& text) {
    fs::create_directories(dir);
    fs::path file = dir / "session.txt";
    FILE* f = fopen(file.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
    return file;
}

// From the launch scene: claim the welcome gift, play, dig the first level's balls out beside the
// goal (they all fall into the failure zone), then skip the level through a reward video.
// With `fillLate` no ad fills until the level is lost: the first press of Skip finds no video
// (a toast says so) and asks for one, and the player presses again.
std::string SkipAfterAFailScript(const std::string& viewing, bool fillLate = false) {
    // The ad settings come first so that they hold from launch: "watch" gives "ads fill" and then
    // "ads watch". With `fillLate` the switch to "ads fill" lands after the drags and before the
    // long wait, so requests made up to then have failed. The notes after # and the blank lines
    // are part of the text the game reads.
    return std::string(fillLate ? "ads nofill" : "ads fill") + "\nads " + viewing + R"(
wait 12                       # loading, and the launch interstitial
press CLAIM                   # the welcome gift of a first launch
wait 2
press PLAY
wait 1
drag 540,560 960,800 1        # out of the pocket to the right
drag 960,800 1000,1900 2      # and down past the goal
)" + (fillLate ? "ads fill\n" : "") +
           R"(
wait 12                       # the fail page (the first level's has no offer over it)
)" + (fillLate ? "press Skip\nwait 2\n" : "") +
           R"(
press Skip
wait 20                       # the video, and the next level if it was earned
)";
}
}  // namespace

TEST(GameRun, AScriptedSkipUnlocksTheNextLevelOnlyForAWatchedVideo) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("script-watch");
    fs::path script = WriteScript(d, SkipAfterAFailScript("watch"));
    // The seed is fixed because the script's drags and waits are fixed too and cannot adapt to a
    // different draw.
    RunResult r = RunGame("--headless --seed 1 --report --script '" + script.string() +
                          "' --data-dir '" + d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    size_t failed = r.out.find("level 1 failed");
    ASSERT_NE(failed, std::string::npos) << r.out;
    EXPECT_LT(failed, r.out.find("ad rewarded rewarded")) << r.out;
    EXPECT_LT(r.out.find("ad rewarded rewarded"), r.out.find("scene lvl 2\n")) << r.out;
    // Needed besides the comparison above, which would also hold if the scene line were missing
    // and find returned npos.
    EXPECT_NE(r.out.find("scene lvl 2\n"), std::string::npos) << r.out;
    EXPECT_EQ(Pref(d, "TotalUnlockedLevels"), "2");
    fs::remove_all(d);

    // A new directory, so the level unlocked by the watched video cannot show up in this half.
    d = FreshDir("script-close-early");
    script = WriteScript(d, SkipAfterAFailScript("close-early"));
    r = RunGame("--headless --seed 1 --report --script '" + script.string() + "' --data-dir '" +
                d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_NE(r.out.find("level 1 failed"), std::string::npos) << r.out;
    size_t shown = r.out.find("ad rewarded shown");
    ASSERT_NE(shown, std::string::npos) << r.out;
    // Searched from the point where the video was shown, so an earlier close cannot count.
    EXPECT_NE(r.out.find("ad rewarded closed", shown), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ad rewarded rewarded"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("scene lvl 2\n"), std::string::npos) << r.out;
    EXPECT_EQ(Pref(d, "TotalUnlockedLevels"), "<none>");
    // The balance before the video is the balance at the end, and nothing changed it between.
    size_t coins = r.out.rfind("coins ", shown);
    // The rfind above looks backwards from the video for the last balance reported before it. The
    // next check looks forwards, so a coins line after the video fails even if it repeats the same
    // amount.
    ASSERT_NE(coins, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("coins ", shown), std::string::npos) << r.out;
    EXPECT_EQ("coins " + Pref(d, "Money"), r.out.substr(coins, r.out.find('\n', coins) - coins));
    fs::remove_all(d);
}

TEST(GameRun, AfterFailedVideoLoadsTheFailPageSkipsOnceTheNetworkFills) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("script-fill-late");
    fs::path script = WriteScript(d, SkipAfterAFailScript("watch", true));
    RunResult r = RunGame("--headless --seed 1 --report --script '" + script.string() +
                          "' --data-dir '" + d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const size_t failed = r.out.find("ad rewarded failed\n");
    const size_t lost = r.out.find("level 1 failed");
    ASSERT_NE(failed, std::string::npos) << r.out;
    ASSERT_NE(lost, std::string::npos) << r.out;
    EXPECT_LT(failed, lost) << r.out;
    // Each search starts from the previous find, which enforces the order: level lost, toast, then
    // reward.
    const size_t toast = r.out.find("toast Reward Ad not available at this time\n", lost);
    ASSERT_NE(toast, std::string::npos) << r.out;
    const size_t paid = r.out.find("ad rewarded rewarded\n", toast);
    ASSERT_NE(paid, std::string::npos) << r.out;
    EXPECT_LT(paid, r.out.find("scene lvl 2\n")) << r.out;
    // Starting one past the reward already found, this catches a second one: two presses of Skip
    // may pay only once.
    EXPECT_EQ(r.out.find("ad rewarded rewarded\n", paid + 1), std::string::npos) << r.out;
    EXPECT_EQ(Pref(d, "TotalUnlockedLevels"), "2");
    fs::remove_all(d);
}

TEST(GameRun, AScriptThatCannotBeFollowedExitsNonZeroNamingItsLine) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("script-bad");
    fs::path script = WriteScript(d, "wait 1\nwait for it\n");
    RunResult bad = RunGame("--headless --scene 'lvl 1' --script '" + script.string() +
                                "' --data-dir '" + d.string() + "'",
                            true);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("digdrop: " + script.string() + ":2: wait wants SECONDS\n"),
              std::string::npos)
        << bad.out;

    script = WriteScript(d, "wait 0.5\npress Home Button\nwait 1\npress NEXT\n");
    RunResult missing = RunGame("--headless --scene 'lvl 1' --script '" + script.string() +
                                    "' --data-dir '" + d.string() + "'",
                                true);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("digdrop: " + script.string() +
                               ":4: press NEXT: no active button named or showing 'NEXT'\n"),
              std::string::npos)
        << missing.out;
    fs::remove_all(d);
}

namespace {
// Empty parts in the middle are kept, but a separator at the end adds none: "a\nb\n" gives two
// parts. A listing that ends in a newline therefore yields exactly its lines, and empty text
// yields nothing.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    return parts;
}

long long UtcSeconds(const std::string& iso) {
    std::tm tm{};
    // Text in another form gives -1, which falls below any due time expected by the caller.
    if (!strptime(iso.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm)) return -1;
    // timegm reads the fields as UTC; mktime would shift them by the machine's time zone.
    return timegm(&tm);
}
}  // namespace

TEST(NotificationsCommand, ListsOnlyTheLatestStartsFourteenReminders) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("notifications");
    std::string dir = " --data-dir '" + d.string() + "'";
    RunResult none = RunGame("notifications" + dir);
    EXPECT_EQ(none.out, "no reminders scheduled\n");
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_FALSE(fs::exists(d / "notifications.sqlite"));  // listing creates nothing

    // An earlier start whose reminders must not survive the next one; if they did, the listing
    // would be longer than the 15 lines expected.
    RunGame("--headless --scene Loader --frames 3" + dir);
    // Taken just before the second start, so its reminders are due no earlier than this plus their
    // delay.
    long long secondStart = std::time(nullptr);
    ASSERT_EQ(RunGame("--headless --scene 'lvl 1' --frames 3" + dir).exitCode, 0);

    RunResult listed = RunGame("notifications" + dir);
    EXPECT_EQ(listed.exitCode, 0);
    std::vector<std::string> lines = Split(listed.out, '\n');
    // The header and fourteen reminders.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "id\tdue\tdelay\ttitle\tmessage");
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = Split(lines[i], '\t');
        ASSERT_EQ(f.size(), 5u) << lines[i];
        long long hours = 72 * long(i);
        EXPECT_EQ(f[2], "+" + std::to_string(hours) + "h");
        long long due = UtcSeconds(f[1]);
        // One second of slack below and sixty above, to allow for rounding and a slow start. For
        // the first reminder, due must lie from secondStart + 259199 to secondStart + 259260.
        EXPECT_GE(due, secondStart + hours * 3600 - 1) << lines[i];
        EXPECT_LE(due, secondStart + hours * 3600 + 60) << lines[i];
        EXPECT_EQ(f[3], "Dig Drop");
        // Guards the two index reads below, which expect exactly one space before the message
        // text.
        ASSERT_GE(f[4].size(), 2u);
        EXPECT_EQ(f[4][0], ' ') << lines[i];
        EXPECT_NE(f[4][1], ' ');
    }
    fs::remove_all(d);
}
