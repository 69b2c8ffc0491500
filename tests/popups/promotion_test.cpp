// The promotion settings: the shipped file and a damaged one.
#include "popups/promotion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "cli/game_setup.h"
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

TEST_F(PromotionTest, TheShippedFileNamesPicturesAndLinksThatAllExist) {
    PromotionSettings s = LoadPromotion(dd::Assets::ContentRoot() / "settings" / "promotion.json");
    // The streamed operand is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(s.MenuAdTexture);
    EXPECT_FALSE(s.MenuAdLinkTo.empty());
    ASSERT_EQ(s.MgImgList.size(), 3u);
    for (const auto& picture : s.MgImgList) EXPECT_TRUE(picture);
    EXPECT_EQ(s.MgLinkToList.size(), 3u);
    EXPECT_EQ(s.MgImgLinkList.size(), 3u);
}

TEST_F(PromotionTest, AFieldOfTheWrongKindOrAMissingPictureIsNamedAndTheRestIsRead) {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("promotion-" + std::to_string(getpid()) + ".json");
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before LoadPromotion reads it.
    std::ofstream(file) << R"({"IsAdsOn": "yes", "menuAdDelay": 2.5,
        "MgImgList": ["promo_0", "no such picture"], "MgLinkToList": ["https://a.invalid"]})";
    PromotionSettings s = LoadPromotion(file);
    std::filesystem::remove(file);
    EXPECT_EQ(s.IsAdsOn, 0);
    EXPECT_FLOAT_EQ(s.menuAdDelay, 2.5f);
    ASSERT_EQ(s.MgImgList.size(), 2u);  // the missing one keeps its position, empty
    EXPECT_TRUE(s.MgImgList[0]);
    EXPECT_FALSE(s.MgImgList[1]);
    EXPECT_EQ(s.MgLinkToList, std::vector<std::string>{"https://a.invalid"});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(file.string() + ": field 'IsAdsOn'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("field 'MgImgList'"), std::string::npos) << errors[1];
}
