// The launch and the ad layer as a player or CI runs them: the digdrop binary from build index 0.
#include "cli/run_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "ads/ad_configs.h"
#include "platform/scene_io/assets.h"
#include "processes.h"

using namespace run_test;

namespace {
// Lines "level N won ..." or "level N failed ...".
int Outcomes(const std::string& out) {
    std::istringstream lines(out);
    int count = 0;
    for (std::string l; std::getline(lines, l);) {
        std::istringstream words(l);
        std::string first, outcome;
        int number = 0;
        // Extraction stops at the first word that does not fit, and such a line is skipped: "scene
        // Launch" drops out because "Launch" cannot be read into `number`.
        if (words >> first >> number >> outcome && first == "level" &&
            (outcome == "won" || outcome == "failed"))
            ++count;
    }
    return count;
}
// The newline is part of the search, so `line` has to reach the end of a report line: "popup
// MenuAdPage open" is not found in a line that goes on after "open".
bool Has(const std::string& out, const std::string& line) {
    return out.find(line + "\n") != std::string::npos;
}
// A work copy of the shipped content in `dir`/content, to damage.
void CopyContent(const fs::path& dir) {
    // The recursive copy makes the "content" folder itself but no missing parents, so `dir` has to
    // exist first.
    fs::create_directories(dir);
    fs::copy(dd::Assets::ContentRoot(), dir / "content", fs::copy_options::recursive);
}
}  // namespace

// Runs the game twice with the same arguments, and so on the same data directory: the second
// process reaches 2 only by reading the 1 that the first one stored.
TEST(AdsRun, TheLaunchSceneLeadsToTheMenuAndCountsSessions) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("launch");
    std::string args = "--headless --frames 900 --report --data-dir '" + d.string() + "'";
    RunResult r = RunGame(args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The search text is two whole lines in a row, so a report line between the two scenes fails
    // the test just as a wrong order does.
    EXPECT_NE(r.out.find("\nscene Launch\nscene Loader\n"), std::string::npos) << r.out;
    EXPECT_EQ(Pref(d, "SessionCount"), "1");
    ASSERT_EQ(RunGame(args).exitCode, 0);
    EXPECT_EQ(Pref(d, "SessionCount"), "2");
    fs::remove_all(d);
}

TEST(AdsRun, TheBotPlaysThroughFillingAdsAndTheLevelsAreInTheAnalytics) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("ads-fill");
    RunResult r = RunGame("--headless --autoplay --levels 3 --report --ads fill --data-dir '" +
                          d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Won and failed levels both count, so the sum is 3 even when the bot loses one.
    EXPECT_EQ(Outcomes(r.out), 3) << r.out;
    EXPECT_TRUE(Has(r.out, "ad interstitial shown")) << r.out;
    EXPECT_TRUE(Has(r.out, "ad rewarded requested")) << r.out;
    EXPECT_TRUE(Has(r.out, "ad rewarded loaded")) << r.out;

    // The listing is a process of its own that is given nothing but the data directory, so it
    // finds the events only if the game left them on disk.
    RunResult list = RunGame("analytics --data-dir '" + d.string() + "'");
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_NE(list.out.find(" event level_win level=3\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(" event level_win level="), std::string::npos) << list.out;
    fs::remove_all(d);
}

// A link loop where the analytics store lives stops neither a start nor the listing.
TEST(AdsRun, AnAnalyticsStoreThatIsALinkLoopIsSetAsideAtTheStart) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("analytics-loop");
    fs::create_directories(d);
    // The target is relative and resolves beside the link, to the link itself, so following it
    // never arrives at a file.
    fs::create_symlink("analytics.sqlite", d / "analytics.sqlite");
    // Before the first start the loop is still in place and the listing fails with 1. The same
    // command exits with 0 further down because the game has run in between, so the three runs
    // must keep their order.
    EXPECT_EQ(RunGame("analytics --data-dir '" + d.string() + "'").exitCode, 1);
    RunResult r = RunGame("--headless --seconds 2 --report --data-dir '" + d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("scene Loader\n"), std::string::npos) << r.out;
    RunResult list = RunGame("analytics --data-dir '" + d.string() + "'");
    EXPECT_EQ(list.exitCode, 0) << list.out;
    fs::remove_all(d);
}

TEST(AdsRun, WithoutFillTheGameStillPlaysEveryLevel) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("ads-nofill");
    RunResult r = RunGame("--headless --autoplay --levels 3 --report --ads nofill --data-dir '" +
                          d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Outcomes(r.out), 3) << r.out;
    // The reported failure shows that an interstitial was really asked for; without it the missing
    // "shown" line below could also mean that no level ever tried.
    EXPECT_TRUE(Has(r.out, "ad interstitial failed")) << r.out;
    EXPECT_FALSE(Has(r.out, "ad interstitial shown")) << r.out;
    EXPECT_FALSE(Has(r.out, "ad rewarded loaded")) << r.out;
    fs::remove_all(d);
}

TEST(AdsRun, AFailedRewardVideoIsAskedForAgainOnAFlakyNetwork) {
    DD_NEEDS_PROCESSES();
    for (int seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        fs::path d = FreshDir("ads-flaky");
        RunResult r = RunGame("--headless --ads flaky --autoplay --levels 8 --report --seed " +
                              std::to_string(seed) + " --data-dir '" + d.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        // Both later searches start at the first failure, so the request that led to it does not
        // count. A passing report reads, for example, requested, failed, requested, loaded.
        const size_t failed = r.out.find("ad rewarded failed\n");
        ASSERT_NE(failed, std::string::npos) << r.out;
        EXPECT_NE(r.out.find("ad rewarded requested\n", failed), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("ad rewarded loaded\n", failed), std::string::npos) << r.out;
        fs::remove_all(d);
    }
}

TEST(AdsRun, ADamagedMenuSceneStopsAHeadlessRunNamingTheSceneAndTheReason) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("broken-menu");
    CopyContent(d);
    std::ofstream(d / "content" / "scenes" / "Loader.json") << "{\"objects\": [";
    const std::string args = "--headless --report --frames 600 --content '" +
                             (d / "content").string() + "' --data-dir '" + (d / "data").string() +
                             "'";
    RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("scene Launch\nload failed Loader\n"), std::string::npos) << r.out;
    RunResult log = RunGame(args, true);
    EXPECT_NE(log.out.find("LAUNCH: the menu scene 'Loader' did not load: "), std::string::npos)
        << log.out;
    EXPECT_NE(log.out.find("Loader.json: line 1"), std::string::npos) << log.out;
    fs::remove_all(d);
}

TEST(AdsRun, WithoutItsPictureTheMenuAdIsNotOfferedAndTheMenuGetsItsBanner) {
    DD_NEEDS_PROCESSES();
    fs::path d = FreshDir("no-menu-ad-picture");
    CopyContent(d);
    const std::string data = " --data-dir '" + (d / "data").string() + "'";
    // All three runs share this data directory, so the gift claimed in the first is already
    // claimed in the other two and cannot hold the ad back there.
    const std::string args = "--headless --report --ads fill --frames 900" + data;
    // The first launch's welcome gift keeps the ad away until it is claimed.
    fs::create_directories(d);
    std::ofstream(d / "claim.txt") << "ads watch\nwait 10\npress CLAIM\nwait 1\n";
    ASSERT_EQ(RunGame(args + " --script '" + (d / "claim.txt").string() + "'").exitCode, 0);
    // The control run: with the shipped content the ad page does open, so its absence in the last
    // run comes from the missing picture and not from the setup.
    RunResult shipped = RunGame(args);
    EXPECT_TRUE(Has(shipped.out, "popup MenuAdPage open")) << shipped.out;
    fs::remove(d / "content" / "sprites" / "menu_ad.png");
    RunResult r = RunGame(args + " --content '" + (d / "content").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(Has(r.out, "popup MenuAdPage open")) << r.out;
    EXPECT_TRUE(Has(r.out, "ad banner shown")) << r.out;
}

// Pop-ups paced by the level's own number: a bot's eleven levels from a fresh install open, after
// each level, what the shipped lists say, and never more than one.
TEST(AdsRun, AfterEachLevelTheShippedListsOpenOnePopUpAtMost) {
    DD_NEEDS_PROCESSES();
    const Ad_Configs lists = LoadAdConfigs(AdConfigsFile());
    // Steps of three with both ends included: every(3, 60) is 3, 6, ... 60 and every(2, 59) is 2,
    // 5, ... 59. The two share no number, so a gift and an unlock offer never fall due on the same
    // level.
    auto every = [](int from, int to) {
        std::vector<int> v;
        for (int n = from; n <= to; n += 3) v.push_back(n);
        return v;
    };
    // The loop at the end takes its expectations from these same lists, so a changed list would
    // shift both sides unnoticed. Comparing them with fixed values here catches that.
    EXPECT_EQ(lists.RatingPopInLevels, (std::vector<int>{3, 7, 15}));
    EXPECT_EQ(lists.GiftPopInLevels, every(3, 60));
    EXPECT_EQ(lists.WatchToUnlockPopList_LC, every(2, 59));
    EXPECT_EQ(lists.WatchToUnlockPopList_LF, every(2, 59));

    fs::path d = FreshDir("ads-pacing");
    RunResult r =
        RunGame("--headless --seed 1 --autoplay --levels 11 --report --ads fill --data-dir '" +
                d.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(Outcomes(r.out), 11) << r.out;

    // What opened after each level, up to the next scene (the run ends before the last level's
    // pop-ups are due: that level has none and is not counted).
    struct After {
        // 0 marks a placeholder entry that stands for no level.
        int level;
        bool won;
        std::vector<std::string> opened;
        bool closed = false;  // a scene followed
    };
    std::vector<After> levels;
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);) {
        std::istringstream words(l);
        std::string first, second, third;
        words >> first >> second >> third;
        if (first == "level" && (third == "won" || third == "failed")) {
            levels.push_back({std::stoi(second), third == "won", {}});
        } else if (first == "scene") {
            // A scene line ends the level before it. The placeholder pushed here then collects the
            // pop-ups of the following scenes, which would otherwise be booked to the finished
            // level. A further scene line finds the placeholder at the back and changes nothing.
            if (!levels.empty() && levels.back().level > 0) {
                levels.back().closed = true;
                levels.push_back({0, false, {}});
            }
        } else if (first == "popup" && third == "open" && !levels.empty()) {
            levels.back().opened.push_back(second);
        }
    }
    // Drops the placeholders and the last level, which no scene followed: 11 outcomes leave 10
    // entries.
    std::erase_if(levels, [](const After& a) { return a.level == 0 || !a.closed; });
    ASSERT_EQ(levels.size(), 10u) << r.out;

    auto in = [](const std::vector<int>& list, int n) {
        return std::find(list.begin(), list.end(), n) != list.end();
    };
    bool rateWaiting = false;  // the bot never rates, never unlocks an item
    for (const After& a : levels) {
        SCOPED_TRACE("level " + std::to_string(a.level));
        std::vector<std::string> expected;
        if (!a.won) {
            // A lost level looks at this list alone; gifts, rating and sharing belong to won
            // levels.
            if (in(lists.WatchToUnlockPopList_LF, a.level)) expected = {"WatchToUnlockPopUp"};
        } else if (in(lists.GiftPopInLevels, a.level) ||
                   in(lists.WatchToUnlockPopList_LC, a.level)) {
            expected = {in(lists.GiftPopInLevels, a.level) ? "GiftBoxPopUp" : "WatchToUnlockPopUp"};
            // A rating that falls on a level with another pop-up is put off, not lost. Level 3 is
            // in both the gift and the rating list, so a win there opens the gift box, and a win
            // on level 4, which has nothing of its own in those lists, opens the rating page.
            rateWaiting = rateWaiting || in(lists.RatingPopInLevels, a.level);
        } else if (rateWaiting || in(lists.RatingPopInLevels, a.level)) {
            expected = {"RatePage"};
            rateWaiting = false;
        } else if (in(lists.SharingPopInLevels, a.level)) {
            expected = {"SharePage"};
        }
        // `expected` holds one name at most, so a second pop-up after a level fails here even if
        // the first was right.
        EXPECT_EQ(a.opened, expected) << r.out;
    }
    fs::remove_all(d);
}
