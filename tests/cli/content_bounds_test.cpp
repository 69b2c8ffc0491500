// Absurd numbers in the game's own content types are load errors naming the field, found before
// any object exists, so nothing out of range reaches the terrain, Box2D, the renderer or the
// wallet; in the settings files such a number keeps its field's default.
#include <gmock/gmock.h>

#include "ads/ad_configs.h"
#include "platform/core/engine.h"
#include "platform/scene_io/scene_file.h"
#include "scratch_content.h"

namespace {

// Test bed for the scene cases: `SetUp` makes scratch folders and gives the engine a file source,
// and `Load` turns a snippet of JSON into a scene and tells how loading went. The settings test
// needs no scene and calls the parser directly.
class ContentBounds : public ScratchContent {
protected:
    void SetUp() override {
        MakeContent("bounds", {"scenes", "prefabs"});
        engine.scenes().SetSource(&source);
    }
    // Takes the inside of the scene's "objects" array and returns the load error, or an empty
    // string when the scene loaded, so one comparison covers both outcomes. Each call overwrites
    // the same file, so a case sees just its own objects.
    std::string Load(const std::string& objects) {
        Write("scenes/x.json", R"({"objects": [)" + objects + "]}");
        std::string error;
        return engine.scenes().LoadSceneNow("x", error) ? "" : error;
    }

    dd::Engine engine;
    dd::SceneFileSource source;
};

TEST_F(ContentBounds, OutOfRangeNumbersAreRefusedNamingTheField) {
    // In the messages a square bracket includes the bound and a round one leaves it out: a
    // collider's radius in (0, 100] may not be 0, a Stamp's in [0, 100] may. The expected number
    // is the printed form, not the spelling in the JSON: 1e9 comes back as 1000000000, 1e30 as
    // 1e+30.
    struct Case {
        const char* components;
        const char* error;  // after "content/scenes/x.json: object 'O': "
    } cases[] = {
        {R"({"type": "RegionGenerator", "width": 10000})",
         "component 'RegionGenerator': field 'width': 10000 is outside [2, 256]"},
        {R"({"type": "RegionGenerator", "height": 2147483647})",
         "component 'RegionGenerator': field 'height': 2147483647 is outside [2, 256]"},
        {R"({"type": "RegionGenerator", "width": -2147483648})",
         "component 'RegionGenerator': field 'width': -2147483648 is outside [2, 256]"},
        {R"({"type": "RegionGenerator", "scale": 0})",
         "component 'RegionGenerator': field 'scale': 0 is outside [0.01, 10]"},
        {R"({"type": "BoxCollider2D", "size": [1e30, 1]})",
         "component 'BoxCollider2D': field 'size': 1e+30 is outside [0.01, 1000]"},
        {R"({"type": "CircleCollider2D", "radius": 1e38})",
         "component 'CircleCollider2D': field 'radius': 1e+38 is outside (0, 100]"},
        {R"({"type": "CircleCollider2D", "radius": -1.3})",
         "component 'CircleCollider2D': field 'radius': -1.3 is outside (0, 100]"},
        {R"({"type": "CircleCollider2D", "friction": 3.4e38})",
         "component 'CircleCollider2D': field 'friction': 3.4e+38 is outside [0, 100]"},
        {R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [0, 1e9]]]})",
         "component 'PolygonCollider2D': field 'paths': 1000000000 is outside [-10000, 10000]"},
        {R"({"type": "Cutter", "radius": 3.4e38})",
         "component 'Cutter': field 'radius': 3.4e+38 is outside (0, 20]"},
        {R"({"type": "Stamp", "radius": -1})",
         "component 'Stamp': field 'radius': -1 is outside [0, 100]"},
        {R"({"type": "Camera", "fieldOfView": 0})",
         "component 'Camera': field 'fieldOfView': 0 is outside [1, 179]"},
        {R"({"type": "Text", "fontSize": -3})",
         "component 'Text': field 'fontSize': -3 is outside [1, 500]"},
        // Coins and delays: a negative reward would take coins, a doubled huge one wraps.
        {R"({"type": "AdManager", "DailyBonus": -100000})",
         "component 'AdManager': field 'DailyBonus': -100000 is outside [0, 1000000]"},
        {R"({"type": "AdManager", "WelcomeGiftReward": 2147483647})",
         "component 'AdManager': field 'WelcomeGiftReward': 2147483647 is outside [0, 1000000]"},
        {R"({"type": "AdManager", "menuAdDelay": 1e9})",
         "component 'AdManager': field 'menuAdDelay': 1000000000 is outside [0, 60]"},
        {R"({"type": "SocialBtnsController", "FBRewardCoins": -5})",
         "component 'SocialBtnsController': field 'FBRewardCoins': -5 is outside [0, 1000000]"},
        {R"({"type": "ToastHandler", "showSeconds": -1})",
         "component 'ToastHandler': field 'showSeconds': -1 is outside [0, 60]"},
        {R"({"type": "GameManager", "levelGoal": 2147483647})",
         "component 'GameManager': field 'levelGoal': 2147483647 is outside [0, 10000]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(std::string(R"({"name": "O", "components": [)") + c.components + "]}"),
                  std::string("content/scenes/x.json: object 'O': ") + c.error)
            << c.components;
        // The engine is shared by all the cases, so an object left behind by a refused scene would
        // show here.
        EXPECT_TRUE(engine.roots().empty());
    }
}

TEST_F(ContentBounds, ObjectsFarAwayOrHugelyScaledAreRefused) {
    // Position and scale belong to the object itself, so the message names no component. One bad
    // number out of the three is enough, and only that number is printed.
    EXPECT_EQ(Load(R"({"name": "Region", "position": [0, 1e6, 0]})"),
              "content/scenes/x.json: object 'Region': position: 1000000 is outside [-100000, "
              "100000]");
    EXPECT_EQ(Load(R"({"name": "Peg", "scale": [1, 1e30, 1]})"),
              "content/scenes/x.json: object 'Peg': scale: 1e+30 is outside [-1000, 1000]");
    // The shipped kind of numbers still load.
    EXPECT_EQ(Load(R"({"name": "Ok", "position": [0, -60, 0], "scale": [0, 40, 1],
                       "components": [{"type": "CircleCollider2D", "radius": 1.3}]})"),
              "");
}

// In the settings the same numbers keep their defaults, each with its line, and the rest is read.
TEST_F(ContentBounds, RewardAmountsAndAdDelaysInTheSettingsKeepTheirDefaults) {
    std::vector<std::string> problems;
    Ad_Configs c = ParseAdConfigs(
        R"({"IsAdsOn": 1, "GiftBoxCoinsList": [-5, 2147483647], "AdDelay": 18446744073709551615,
            "RatingPopInLevels": [2, -1]})",
        "ad_configs.json", &problems);
    EXPECT_EQ(c.IsAdsOn, 1);
    // One bad entry costs the whole list, which falls back to its empty default. In the same way
    // the valid 2 in `RatingPopInLevels` is dropped together with the -1.
    EXPECT_TRUE(c.GiftBoxCoinsList.empty());
    // The number in the text is 2^64 - 1, too large for the field's integer type, so the message
    // speaks of an integer out of range and gives no bounds.
    EXPECT_EQ(c.AdDelay, Ad_Configs{}.AdDelay);
    EXPECT_TRUE(c.RatingPopInLevels.empty());
    // Each field gives one problem, for its first bad entry: the 2147483647 after the -5 is not
    // reported. `AdDelay` comes first although the text has it second, so the order is not that of
    // the text.
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "AD SETTINGS: ad_configs.json: field 'AdDelay': integer out of range: "
                  "18446744073709551615; using the default",
                  "AD SETTINGS: ad_configs.json: field 'GiftBoxCoinsList': -5 is outside "
                  "[0, 1000000]; using the default",
                  "AD SETTINGS: ad_configs.json: field 'RatingPopInLevels': -1 is outside "
                  "[0, 100000]; using the default"}));
}

// A chain of prefabs each holding the next ends with an error, not a stack overflow.
TEST_F(ContentBounds, PrefabsNestedTooDeepAreRefused) {
    // P0 holds P1, P1 holds P2 and so on up to P39, which has no children. The chain does end, so
    // it is the depth that is refused here, not a cycle.
    constexpr int kChain = 40;
    for (int i = 0; i < kChain; ++i)
        Write("prefabs/P" + std::to_string(i) + ".json",
              R"({"objects": [{"name": "P", "children": [)" +
                  (i + 1 < kChain ? R"({"prefab": "P)" + std::to_string(i + 1) + "\"}" : "") +
                  "]}]}");
    // Just the end of the message is compared, because the part before it depends on where in the
    // chain the loader gave up.
    EXPECT_THAT(Load(R"({"prefab": "P0"})"),
                ::testing::EndsWith("prefabs nested more than 16 deep"));
    // The outer prefabs were fine in themselves, yet none of them may remain as a half-built
    // object.
    EXPECT_TRUE(engine.roots().empty());
    // A short chain is fine.
    EXPECT_EQ(Load(R"({"prefab": "P30"})"), "");
}

}  // namespace
