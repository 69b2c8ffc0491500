// The shipped level scenes in the engine, played a few frames at a time: what a player meets at
// a level's edges.
#include <gtest/gtest.h>

#include "cli/game_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/components2d.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scene_io/build_list.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/ui_events.h"
#include "terrain/region_generator.h"

namespace {
class ShippedLevel : public ::testing::Test {
protected:
    dd::Engine engine;
    dd::SceneFileSource source;

    void SetUp() override {
        dd::log::SetSink([](dd::log::Level, std::string_view) {});
        dd::PlayerPrefs::SetStore(nullptr);
        dd::PlayerPrefs::DeleteAll();
        dd::Random::InitState(3);
        dd::cli::RegisterAllComponents();
        engine.Service<dd::UiEvents>();
        engine.scenes().SetSource(&source);
        std::string error;
        ASSERT_TRUE(dd::LoadBuildList(dd::BuildListFile(), engine.scenes(), error)) << error;
    }
    void TearDown() override { dd::log::SetSink(nullptr); }

    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(name, error)) << error;
    }
    void RunFor(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine.Tick(1.0f / 60);
    }
    dd::GameObject* Probe(glm::vec2 at, glm::vec2 velocity) {
        dd::GameObject* o = engine.CreateObject("Probe");
        o->transform().SetPosition({at, 0});
        auto* body = o->AddComponent<dd::Rigidbody2D>();
        body->gravityScale = 0;
        body->continuous = true;
        o->AddComponent<dd::CircleCollider2D>()->radius = 0.13f;  // the smallest ball
        body->SetVelocity(velocity);
        return o;
    }
};
}  // namespace

TEST_F(ShippedLevel, TheSidesAreSolidOverTheWholeHeightWhateverIsDug) {
    for (int n = 1; n <= 11; ++n) {
        Load("lvl " + std::to_string(n));
        RunFor(0.1f);
        // Tunnels out to both edges of every region, as a player may dig them; a fast ball
        // heading for each side in each tunnel, at each seam and below the sand to the goal.
        std::vector<float> heights;
        float lowest = 0;
        for (RegionGenerator* region : engine.FindObjectsOfType<RegionGenerator>()) {
            float y = region->transform().position().y;
            for (float x = -5.5f; x <= 5.5f; x += 0.25f) region->Cut({x, y, 0}, 1.0f);
            heights.push_back(y);
            heights.push_back(y - 2.1f);
            lowest = std::min(lowest, y);
        }
        heights.push_back(lowest - 6.5f);  // below the goal container
        std::vector<dd::GameObject*> probes;
        for (float y : heights)
            for (float side : {-1.0f, 1.0f}) probes.push_back(Probe({3 * side, y}, {25 * side, 0}));
        RunFor(1);
        for (dd::GameObject* p : probes) {
            glm::vec3 at = p->transform().position();
            EXPECT_LT(std::abs(at.x), 4.9f) << "lvl " << n << ": a ball left at y = " << at.y;
        }
    }
}
