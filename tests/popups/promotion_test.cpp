// The promotion settings: the manager's switches and links, the shipped pictures, a damaged file.
#include "popups/promotion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "ads/ad_configs.h"
#include "cli/game_setup.h"
#include "gameplay/level_fixture.h"
#include "platform/core/log.h"
#include "platform/scene_io/assets.h"

namespace {
// Loads promotion settings from JSON and checks both the values returned and the errors logged on
// the way. The fixture registers the picture loader before a test calls LoadPromotion and routes
// error-level log lines into `errors`, so a test can see which fields were refused. The sink
// captures the fixture, so TearDown removes it before `errors` is destroyed.
class PromotionTest : public ::testing::Test {
protected:
    std::vector<std::string> errors;
    void SetUp() override {
        dd::cli::RegisterAllComponents();  // the picture loader
        dd::log::SetSink([this](dd::log::Level l, std::string_view t) {
            if (l == dd::log::Level::Error) errors.emplace_back(t);
        });
    }
    void TearDown() override { dd::log::SetSink(nullptr); }
};
}  // namespace

TEST_F(PromotionTest, TheShippedPicturesExistOnePerGameTheRecordLinksTo) {
    PromotionSettings s = LoadPromotion(dd::Assets::ContentRoot() / "settings" / "promotion.json");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(s.MenuAdTexture);
    EXPECT_TRUE(s.ExitAdTexture);
    const Ad_Configs record = LoadAdConfigs(AdConfigsFile());
    ASSERT_EQ(s.MgImgList.size(), record.MgLinkToList.size());
    EXPECT_EQ(s.MgImgList.size(), record.MgImgLinkList.size());
    for (const auto& picture : s.MgImgList) EXPECT_TRUE(picture);
    // The file holds pictures only: the links are the record's.
    EXPECT_TRUE(s.MenuAdLinkTo.empty() && s.MgLinkToList.empty() && s.IsAdsOn == 0);
}

// The switches and links are the advertising manager's and its record's; without a manager, or
// with a damaged record (read as a fresh one), nothing is switched on and nothing links anywhere.
TEST_F(PromotionTest, TheManagerAndItsRecordGiveTheSwitchesAndLinks) {
    dd::Engine engine;
    PromotionSettings none = Promotion();
    EXPECT_EQ(none.IsAdsOn, 0);
    EXPECT_TRUE(none.MenuAdLinkTo.empty() && none.ExitAdLinkTo.empty() &&
                none.MgLinkToList.empty() && none.MgImgLinkList.empty());
    EXPECT_TRUE(none.MenuAdTexture);  // the pictures are there; nothing shows them

    auto* ads = engine.CreateObject("Ads")->AddComponent<level_test::FakeAds>();
    AdManager::instance = ads;
    ads->M_Ad_Configs = LoadAdConfigs(AdConfigsFile());
    ads->menuAdDelay = 2.5f;
    ads->b_IslandScape = true;
    PromotionSettings shipped = Promotion();
    EXPECT_EQ(shipped.IsAdsOn, 1);
    EXPECT_EQ(shipped.MenuAdLinkTo, "market://details?id=com.digdrop.sandsort");
    EXPECT_EQ(shipped.ExitAdLinkTo, ads->M_Ad_Configs.ExitAdLinkTo);
    EXPECT_EQ(shipped.MgLinkToList, ads->M_Ad_Configs.MgLinkToList);
    EXPECT_EQ(shipped.MgImgLinkList, ads->M_Ad_Configs.MgImgLinkList);
    EXPECT_FLOAT_EQ(shipped.menuAdDelay, 2.5f);
    EXPECT_TRUE(shipped.b_IslandScape);
    EXPECT_EQ(shipped.MgImgList, none.MgImgList);

    ads->M_Ad_Configs = ParseAdConfigs("{\"IsAdsOn\": \"on\"}", "damaged.json");
    PromotionSettings damaged = Promotion();
    EXPECT_EQ(damaged.IsAdsOn, 0);
    EXPECT_TRUE(damaged.MenuAdLinkTo.empty() && damaged.MgLinkToList.empty());
    AdManager::instance = {};
}

TEST_F(PromotionTest, AFieldOfTheWrongKindOrAMissingPictureIsNamedAndTheRestIsRead) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("promotion-" + std::to_string(getpid()) + ".json");
    // An older file also carried links and switches: they are the record's now, not the file's.
    std::ofstream(file) << R"({"MenuAdTexture": 5, "IsAdsOn": 1, "menuAdDelay": 2.5,
        "MgImgList": ["promo_0", "no such picture"], "MgLinkToList": ["https://a.invalid"]})";
    PromotionSettings s = LoadPromotion(file);
    std::filesystem::remove(file);
    EXPECT_FALSE(s.MenuAdTexture);
    EXPECT_EQ(s.IsAdsOn, 0);
    EXPECT_TRUE(s.MgLinkToList.empty());
    ASSERT_EQ(s.MgImgList.size(), 2u);  // the missing one keeps its position, empty
    EXPECT_TRUE(s.MgImgList[0]);
    EXPECT_FALSE(s.MgImgList[1]);
    // One line per bad field: the picture of the wrong kind, the fields the file no longer
    // holds, the missing picture.
    for (const char* field :
         {"MenuAdTexture", "IsAdsOn", "menuAdDelay", "MgLinkToList", "MgImgList"})
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& e) {
                                    return e.find("field '" + std::string(field) + "'") !=
                                           std::string::npos;
                                }),
                  1)
            << field;
    EXPECT_EQ(errors.size(), 5u);
}
