// The ad settings record: the shipped file, damaged files named by file and field, and the
// designer's template.
#include <gtest/gtest.h>

#include "ads/ad_configs.h"
#include "platform/core/log.h"

// Reads the real settings file rather than a sample, so changing a switch there can mean changing
// the expectation here.
TEST(AdConfigs, TheShippedFileLoadsWholeAndMeetsEveryFeature) {
    std::vector<std::string> problems;
    Ad_Configs c = LoadAdConfigs(AdConfigsFile(), &problems);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(c.IsAdsOn, 1);
    EXPECT_EQ(c.IsMenuAdOn, 1);
    EXPECT_EQ(c.IsRwdAdBreakEnabled, 0);
    for (Actiontype a : {Actiontype::Launch_Ad, Actiontype::Lvl_Win, Actiontype::Lvl_Fail})
        EXPECT_TRUE(c.ActionOn(a)) << int(a);
    for (PageType p : {PageType::Menu, PageType::LCPage, PageType::LFPage})
        EXPECT_TRUE(c.BannerAt(p)) << int(p);
    EXPECT_FALSE(c.BannerAt(PageType::InGame));
    // Each level-based pop-up is met within the eleven levels.
    for (const std::vector<int>* list :
         {&c.RatingPopInLevels, &c.SharingPopInLevels, &c.GiftPopInLevels,
          &c.WatchToUnlockPopList_LC, &c.WatchToUnlockPopList_LF})
        EXPECT_TRUE(
            std::any_of(list->begin(), list->end(), [](int l) { return l >= 1 && l <= 11; }));
}

TEST(AdConfigs, ADamagedFileNamesTheFieldAndGivesAFreshRecord) {
    dd::log::SetEnabled(true);
    dd::log::SetSink([](dd::log::Level, std::string_view) {});
    struct Case {
        const char* json;
        const char* named;
    };
    // Each input breaks one thing, and the text beside it must appear in the first problem
    // reported. Indexes in field paths count from 0: the "5" in [2, "5"] is named as
    // RatingPopInLevels[1].
    for (Case c : {
             Case{R"({"IsAdsOn": 1, "AdDelay": "soon"})", "field 'AdDelay': expected an integer"},
             Case{R"({"IsAdsOn": 1, "RatingPopInLevels": [2, "5"]})",
                  "field 'RatingPopInLevels[1]'"},
             Case{R"({"IsAdsOn": 1, "M_Ad_ButtonAction": [{"CurrentAction": "Lvl_Won"}]})",
                  "field 'M_Ad_ButtonAction[0].CurrentAction': unknown Actiontype name"},
             Case{R"({"IsAdsOn": 1, "M_Ad_BannerAtPage": [{"IsActive": 1}]})",
                  "field 'M_Ad_BannerAtPage[0].IsActive': expected true or false"},
             Case{R"({"IsAdsOn": 1, "AdDelayy": 90})", "field 'AdDelayy': unknown field"},
             Case{R"({"IsAdsOn": 1,)", "JSON syntax error"},
             Case{R"([1, 2])", "expected an object of Ad_Configs fields"},
         }) {
        std::vector<std::string> problems;
        Ad_Configs r = ParseAdConfigs(c.json, "content/settings/ad_configs.json", &problems);
        // ASSERT leaves the test here on an empty list, since the lines below read problems[0].
        ASSERT_FALSE(problems.empty()) << c.json;
        EXPECT_NE(problems[0].find("AD SETTINGS: content/settings/ad_configs.json: "),
                  std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
        // Six of the seven inputs set IsAdsOn to 1 ahead of the damage, so a 0 here shows that
        // values already read were dropped.
        EXPECT_EQ(r.IsAdsOn, 0) << c.json;  // ads off, nothing half-read
    }
    dd::log::SetSink(nullptr);
}

TEST(AdConfigs, LookupsBeyondTheArraysAreOffAndListsAreMembershipOnly) {
    Ad_Configs c;
    // Three actions and four pages are too few to reach Lvl_Win and Pause, so both lookups must
    // answer false instead of reading past the end.
    c.M_Ad_ButtonAction.resize(3);
    c.M_Ad_BannerAtPage.resize(4);
    c.InitValues();  // switches on only the entries that exist
    EXPECT_FALSE(c.ActionOn(Actiontype::Lvl_Win));
    EXPECT_FALSE(c.BannerAt(PageType::Pause));
    c.M_Ad_ButtonAction.resize(9);
    c.M_Ad_BannerAtPage.resize(10);
    c.InitValues();
    EXPECT_TRUE(c.ActionOn(Actiontype::Lvl_Win));
    EXPECT_TRUE(c.ActionOn(Actiontype::Lvl_Fail));
    EXPECT_FALSE(c.ActionOn(Actiontype::Launch_Ad));
    EXPECT_TRUE(c.BannerAt(PageType::Pause));
    // InitValues has now run twice on this record, so a list of exactly one 1 shows that the
    // second run left no duplicate.
    EXPECT_EQ(c.RotationBannerAdsList, std::vector<int>{1});
    EXPECT_EQ(c.AdDelay, 0);
    // The list is unsorted and holds 5 twice; neither may matter to the lookup.
    EXPECT_TRUE(Ad_Configs::InList({5, 2, 5}, 2));
    EXPECT_FALSE(Ad_Configs::InList({5, 2, 5}, 3));
}
