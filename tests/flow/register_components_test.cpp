// A level written as a scene file: the game's components, their records, enums and button
// bindings read through the registry.
#include "flow/register_components.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>

#include "gameplay/level_fixture.h"
#include "gameplay/register_components.h"
#include "gameplay/rotate_object.h"
#include "platform/bind/register_engine.h"
#include "platform/scene_io/registry.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/widgets.h"

using namespace level_test;
namespace fs = std::filesystem;

namespace {
// Covers the different ways a value can be written: a colour as a hex string or as four numbers,
// an enum by name, an object by path and a button's call with an argument. LfPanel names an
// inactive child that appears later in the file, so the reference has to resolve without depending
// on order or on the object being active.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "CameraController", "offset": 2}]},
  {"name": "GameManager", "components": [
    {"type": "GameManager", "level": 3, "autoBalls": false, "wallet": {"money": 5}}]},
  {"name": "Ball", "tag": "Ball", "components": [
    {"type": "Ball", "isPreactive": true, "inactiveColor": "#808080",
     "activeColors": {"colors": [[1, 0, 0, 1]]}}]},
  {"name": "Spinner", "components": [{"type": "Rotateobject", "direction": "anticlockwise"}]},
  {"name": "UI", "components": [{"type": "UIManager", "LfPanel": "UI/LF Panel"}],
   "children": [
     {"name": "LF Panel", "active": false},
     {"name": "Next", "components": [
       {"type": "Button", "onClick": [{"target": "UI", "method": "Next"}]}]},
     {"name": "Reward", "components": [
       {"type": "Button", "onClick": [{"target": "GameManager", "method": "GetReward", "arg": 2}]}]}]}
]})";

// Fills the shared registry with engine, gameplay and flow types before a scene is read, since the
// file names its components only by type.
class RegisterTest : public LevelTest {
protected:
    fs::path file;
    void SetUp() override {
        LevelTest::SetUp();
        auto& reg = dd::ComponentRegistry::Get();
        dd::RegisterEngineComponents(reg);
        RegisterGameplayComponents(reg);
        RegisterFlowComponents(reg);
        // The process id keeps test processes running at the same time from sharing a file. The
        // unnamed stream on the next line closes at the end of its statement, so the text is on
        // disk before the test reads it.
        file = fs::temp_directory_path() / ("dd-level-" + std::to_string(getpid()) + ".json");
        std::ofstream(file) << kLevel;
    }
    void TearDown() override {
        fs::remove(file);
        LevelTest::TearDown();
    }
};
}  // namespace

TEST_F(RegisterTest, ALevelFileSetsFieldsRecordsEnumsAndBindsButtons) {
    std::string error;
    // Reading and building are separate steps: a bad file shows up here as an empty result with
    // its error, before any object is made.
    auto scene = dd::PrepareSceneFile(file, error);
    ASSERT_TRUE(scene) << error;
    scene->Instantiate(engine);

    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->level, 3);
    EXPECT_EQ(manager->wallet.Money(), 50000);  // the stored balance replaces the scene's
    EXPECT_EQ(CameraController::Instance()->offset, 2);
    Ball* ball = engine.FindObjectOfType<Ball>();
    EXPECT_EQ(ball->inactiveColor, dd::Color::Hex(0x808080));
    EXPECT_EQ(ball->activeColors.colors, std::vector<dd::Color>{dd::Color::Hex(0xff0000)});
    EXPECT_EQ(engine.FindObjectOfType<Rotateobject>()->directionmodifier, -1);
    Frame();
    EXPECT_EQ(UIManager::instance->LfPanel->name(), "LF Panel");

    manager->PlayerWon(4);
    engine.Find("Reward")->GetComponent<dd::Button>()->Click();
    // The button passes its arg 2 to the manager's GetReward: 4 won coins times 2 is 8, on top of
    // 50000.
    EXPECT_EQ(manager->wallet.Money(), 50008);

    const dd::TypeInfo* panels = dd::ComponentRegistry::Get().FindType("UIManager");
    ASSERT_NE(panels, nullptr);
    // UIManager has a GetReward of its own that takes a bool, while the manager's took a number
    // above, so methods must be looked up per type.
    EXPECT_EQ(panels->FindMethod("GetReward")->argType, "bool");
    EXPECT_NE(dd::ComponentRegistry::Get().FindType("LevelFailPage")->FindMethod("SkipClicked"),
              nullptr);
}
