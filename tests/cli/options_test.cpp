/*
 * Checks how ParseOptions turns an argument list into Options, and how LevelSeed combines a base
 * seed with a level number. Accepted command lines are compared field by field, while refused ones
 * must give no result and leave an exact message in the error string passed by reference. The seed
 * cases need no parsing: they compare plain integers, up to both ends of the int range.
 */
#include <gtest/gtest.h>

#include "cli/game_setup.h"
#include "cli/options.h"

#include <climits>

using dd::cli::Options;
using dd::cli::ParseOptions;

TEST(Options, ParsesTheDesignedCommandLine) {
    std::string error;
    // Flags and valued options are mixed in one call, so a value read from the wrong position
    // would shift the rest. The seed "-4" shows that a leading single dash does not stop a word
    // from being a value.
    auto o =
        ParseOptions({"--headless",   "--scene",  "lvl 3",      "--frames",     "120",
                      "--seed",       "-4",       "--data-dir", "/tmp/d",       "--report",
                      "--size",       "720x1280", "--autoplay", "--levels",     "2",
                      "--screenshot", "a.png",    "--content",  "work/content", "--fixed-step"},
                     error);
    // Asserted, not expected: the lines below dereference the result, which is empty when parsing
    // fails.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless && o->report && o->autoplay);
    EXPECT_EQ(*o->scene, "lvl 3");
    EXPECT_EQ(*o->frames, 120);
    EXPECT_EQ(o->seed, -4);
    EXPECT_EQ(*o->dataDir, "/tmp/d");
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    EXPECT_EQ(*o->levels, 2);
    EXPECT_EQ(*o->screenshot, "a.png");
    EXPECT_EQ(*o->content, "work/content");
    EXPECT_TRUE(o->fixedStep);
    // The same error string serves each call in this test; only the returned result decides
    // success.
    auto s = ParseOptions({"--script", "session.txt", "--offline", "--no-quit"}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(*s->script, "session.txt");
    EXPECT_TRUE(s->offline);
    EXPECT_TRUE(s->noQuit);
    auto n = ParseOptions({"notifications", "--data-dir", "x"}, error);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->command, "notifications");
    auto a = ParseOptions({"analytics", "--data-dir", "x"}, error);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->command, "analytics");
    // The word after the command is the level to edit, taken without an option name in front of
    // it.
    auto e = ParseOptions({"edit", "lvl 12", "--content", "c", "--headless"}, error);
    ASSERT_TRUE(e) << error;
    EXPECT_EQ(e->command, "edit");
    EXPECT_EQ(*e->editTarget, "lvl 12");
    EXPECT_TRUE(e->headless);
    // Here the next word is an option, so it must not be taken as the target, and editTarget stays
    // unset.
    auto bare = ParseOptions({"edit", "--headless"}, error);
    ASSERT_TRUE(bare) << error;
    EXPECT_FALSE(bare->editTarget);
    auto ads = ParseOptions({"--ads", "nofill", "--log"}, error);
    ASSERT_TRUE(ads) << error;
    EXPECT_EQ(*ads->ads, "nofill");
    EXPECT_TRUE(ads->log);
    // Both ends of the range count: 12..61 gives a start of 12 and a count of 61 - 12 + 1 = 50.
    auto make = ParseOptions({"levels", "make", "12..61", "--content", "c"}, error);
    ASSERT_TRUE(make) << error;
    EXPECT_EQ(make->command, "levels make");
    EXPECT_EQ(*make->levelsFrom, 12);
    EXPECT_EQ(*make->count, 50);
    // Validation fills the same two fields from separate options, with the count given directly
    // instead of worked out from a range.
    auto prove = ParseOptions({"--validate-levels", "--levels-from", "12", "--count", "50"}, error);
    ASSERT_TRUE(prove) << error;
    EXPECT_EQ(*prove->levelsFrom, 12);
    EXPECT_EQ(*prove->count, 50);
}

TEST(Options, RefusesBadArgumentsWithOneLine) {
    // Each row pairs an argument list with the whole message it must produce. The rows cover
    // missing values, values out of range, repeated options, and options that are valid alone but
    // not together, so a new rule in the parser belongs here with its exact wording.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number of frames, not 'ten'"},
        {{"--seconds", "-1"}, "--seconds wants a number of seconds from 0 to 86400, not '-1'"},
        {{"--frames", "1", "--seconds", "1"}, "give --frames or --seconds, not both"},
        {{"--size", "540"}, "--size wants WIDTHxHEIGHT in pixels (16 to 8192), not '540'"},
        {{"--levels", "2"}, "--levels goes with --autoplay"},
        {{"--content", ""}, "--content needs a folder, not an empty name"},
        {{"--autoplay", "--levels", "0"},
         "--levels wants a number of levels of at least 1, not '0'"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"edit", "lvl 1", "--scene", "lvl 2"},
         "edit takes a level and --content, --headless, --script, --screenshot, --size"},
        {{"--script"}, "--script needs a value"},
        {{"--script", "s.txt", "--autoplay"},
         "--script drives the input itself: not with --autoplay or --validate-levels"},
        {{"--ads", "sometimes"}, "--ads wants fill, nofill or flaky, not 'sometimes'"},
        // A forgotten value must not swallow the next option or fall back to the real store.
        {{"--data-dir", "--report"}, "--data-dir needs a value, not the option '--report'"},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
        {{"--seconds", "1e308"},
         "--seconds wants a number of seconds from 0 to 86400, not '1e308'"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--validate-levels", "--scene", "lvl 2"},
         "--validate-levels plays every level of the build list; it takes no --scene"},
        {{"levels", "make", "20..12", "--content", "c"},
         "levels make wants a range of level numbers N..M (N <= M, at most 10000 levels), not "
         "'20..12'"},
        {{"levels", "make", "12..14"},
         "levels make writes into a content folder: give --content DIR"},
        {{"levels", "prove"}, "levels wants: levels make N..M --content DIR"},
        {{"--levels-from", "12"}, "--levels-from and --count go with --validate-levels"},
        {{"--validate-levels", "--count", "5"}, "--count goes with --levels-from"},
        {{"--validate-levels", "--levels-from", "0"},
         "--levels-from wants a whole number from 1 to 100000, not '0'"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row keeps the message of an earlier row from passing for this
        // one.
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

// Level validation derives each level's seed from --seed: any seed the parser takes must work.
TEST(Options, LevelSeedsWrapInsteadOfOverflowing) {
    // The seed is base * 7919 + level: 1 * 7919 + 3 = 7922, and below, -4 * 7919 + 2 = -31674.
    EXPECT_EQ(dd::cli::LevelSeed(1, 3), 7922);
    EXPECT_EQ(dd::cli::LevelSeed(-4, 2), -31674);
    // 7919000001 does not fit in 32 bits. Unsigned arithmetic wraps it to 3624032705, which reads
    // as -670934591 when converted to int; the same product in int would be undefined behaviour.
    EXPECT_EQ(dd::cli::LevelSeed(1000000, 1), int(1000000u * 7919u + 1u));
    // At the ends of the range the wrapped results are 2147475740 for INT_MAX with level 11 and
    // -2147483647 for INT_MIN with level 1.
    EXPECT_EQ(dd::cli::LevelSeed(INT_MAX, 11), int(uint32_t(INT_MAX) * 7919u + 11u));
    EXPECT_EQ(dd::cli::LevelSeed(INT_MIN, 1), int(uint32_t(INT_MIN) * 7919u + 1u));
}
