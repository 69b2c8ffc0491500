// The interface-motion components as scene files write them.
#include "ui_motion/register_components.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/scene_io/registry.h"
#include "platform/scene_io/scene_file.h"
#include "ui_motion/fade_effect_handler.h"
#include "ui_motion/loop_scale_tween_anim.h"
#include "ui_motion/move_tween_anim.h"
#include "ui_motion/scale_tween_anim.h"
#include "ui_motion/ui_item_animation.h"

using namespace dd;

namespace {
// Fixture for loading components through real scene JSON. Load writes the file, has it prepared
// and instantiates the result into the engine, and the tests then read the members of the
// components that came out. The engine and the file path belong to the fixture, so they are there
// for the whole test, and the file is removed afterwards.
class RegisterTest : public ::testing::Test {
protected:
    // Runs before every test in the process, so the same registrations are made more than once and
    // have to bear repeating.
    void SetUp() override { RegisterUiMotionComponents(ComponentRegistry::Get()); }
    void TearDown() override { std::filesystem::remove(file_); }

    // Prepares a one-object scene holding `components`; the error line when that fails.
    std::string Load(const std::string& components) {
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before PrepareSceneFile opens it. A named stream still open at that
        // point could leave the text unwritten.
        std::ofstream(file_) << R"({"objects": [{"name": "Panel", "active": false, "components": [)"
                             << components << "]}]}";
        std::string error;
        // Preparing and instantiating are separate steps. A null scene means nothing is created,
        // and the caller learns why from the returned text, which is empty on success.
        auto scene = PrepareSceneFile(file_, error);
        if (scene) scene->Instantiate(engine);
        return error;
    }

    // GoogleTest makes a new fixture for each test, so the engine starts empty and the root at
    // index 0 is the Panel just loaded.
    Engine engine;
    // The process id keeps test processes running side by side from overwriting each other's file.
    // Tests within one process run in turn and reuse the name.
    std::filesystem::path file_ = std::filesystem::temp_directory_path() /
                                  ("ui-motion-" + std::to_string(::getpid()) + ".json");
};
}  // namespace

TEST_F(RegisterTest, EveryFieldReadsUnderItsOwnName) {
    // ASSERT, not EXPECT: after a load error there would be no root object for the lines below to
    // examine.
    ASSERT_EQ(Load(R"(
        {"type": "MoveTweenAnim", "_moveMode": "Right", "moveTime": 0.4, "moveDelay": 0.1,
         "defaultValue": 500, "_InitialPosition": [1, 2, 0], "tweenType": "easeOutBack"},
        {"type": "ScaleTweenAnim", "AnimTime": 0.3, "AnimDelay": 0.2,
         "DefaultScaleValue": [2, 2, 1], "tweenType": "linear", "IsAnimOncePerSceneActive": true},
        {"type": "LoopScaleTweenAnim", "_xx": 1.2, "_yy": 1.3, "_time": 0.7, "_delay": 2,
         "_easetype": "easeInOutSine", "_looptype": "loop"},
        {"type": "UIitemanimation", "Delayvalue": 0.2, "Currentanimationtype": "Alpha",
         "Currentanimationmovedirection": "Down"},
        {"type": "FadeEffectHandler", "_fademode": "fadeOut", "fadeAmount": 0.3, "fadeTime": 2,
         "fadeDelay": 1})"),
              "");
    GameObject* o = engine.roots().at(0);
    auto* move = o->GetComponent<MoveTweenAnim>();
    EXPECT_EQ(move->_moveMode, MoveTweenAnim::eMOVE_MODE::Right);
    // Decimals such as 0.4 have no exact binary form, so they are compared with a few units of
    // rounding allowed. Whole values such as 500 are exact and use plain equality.
    EXPECT_FLOAT_EQ(move->moveTime, 0.4f);
    EXPECT_FLOAT_EQ(move->moveDelay, 0.1f);
    EXPECT_EQ(move->defaultValue, 500);
    EXPECT_EQ(move->_InitialPosition, glm::vec3(1, 2, 0));
    EXPECT_EQ(move->tweenType, EaseType::easeOutBack);
    auto* scale = o->GetComponent<ScaleTweenAnim>();
    EXPECT_FLOAT_EQ(scale->AnimTime, 0.3f);
    EXPECT_FLOAT_EQ(scale->AnimDelay, 0.2f);
    EXPECT_EQ(scale->DefaultScaleValue, glm::vec3(2, 2, 1));
    EXPECT_EQ(scale->tweenType, EaseType::linear);
    EXPECT_TRUE(scale->IsAnimOncePerSceneActive);
    auto* loop = o->GetComponent<LoopScaleTweenAnim>();
    EXPECT_FLOAT_EQ(loop->_xx, 1.2f);
    EXPECT_FLOAT_EQ(loop->_yy, 1.3f);
    EXPECT_FLOAT_EQ(loop->_time, 0.7f);
    EXPECT_EQ(loop->_delay, 2);
    EXPECT_EQ(loop->_easetype, EaseType::easeInOutSine);
    EXPECT_EQ(loop->_looptype, LoopType::loop);
    auto* item = o->GetComponent<UIitemanimation>();
    EXPECT_FLOAT_EQ(item->Delayvalue, 0.2f);
    EXPECT_EQ(item->Currentanimationtype, UIitemanimation::Animationtype::Alpha);
    EXPECT_EQ(item->Currentanimationmovedirection, UIitemanimation::Moveanimationdirection::Down);
    auto* fade = o->GetComponent<FadeEffectHandler>();
    EXPECT_EQ(fade->_fademode, FadeEffectHandler::eFADE_MODE::fadeOut);
    EXPECT_FLOAT_EQ(fade->fadeAmount, 0.3f);
    EXPECT_EQ(fade->fadeTime, 2);
    EXPECT_EQ(fade->fadeDelay, 1);
}

TEST_F(RegisterTest, AnUnknownEaseNameIsALoadErrorNamingTheField) {
    std::string error = Load(R"({"type": "MoveTweenAnim", "tweenType": "springy"})");
    EXPECT_NE(error.find("tweenType"), std::string::npos) << error;
    // The bad field must stop the whole object, not just leave a default behind: no Panel may
    // appear in the engine.
    EXPECT_TRUE(engine.roots().empty());
}
