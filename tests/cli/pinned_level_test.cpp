// Pinned copies of levels (tests/fixtures/levels) in the engine, dug with a finger the way a
// player does: a held stroke goes where the finger goes while balls fall, a flick cuts one
// tunnel from where it went down, a stroke across two regions cuts both alike, and the camera
// never shows past the level's sides.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/game_setup.h"
#include "gameplay/camera_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/scene_camera.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/ui_events.h"
#include "terrain/region_generator.h"

namespace fs = std::filesystem;

namespace {

// Scenes by name from the fixture folder.
struct PinnedLevels : dd::SceneSource {
    std::unique_ptr<dd::PreparedScene> Prepare(const std::string& name,
                                               std::string& error) override {
        return dd::PrepareSceneFile(
            dd::Assets::ContentRoot().parent_path() / "tests/fixtures/levels" / (name + ".json"),
            error);
    }
};

// One finger: the events queued for the next frame.
struct Finger : dd::InputSource {
    std::vector<dd::PointerEvent> next;
    void Poll(dd::InputState& s) override {
        for (auto& p : next) s.Apply(p);
        next.clear();
    }
};

class PinnedLevel : public ::testing::Test {
protected:
    dd::Engine engine;
    PinnedLevels source;
    Finger finger;

    void SetUp() override {
        dd::log::SetSink([](dd::log::Level, std::string_view) {});
        dd::PlayerPrefs::SetStore(nullptr);
        dd::PlayerPrefs::DeleteAll();
        dd::Random::InitState(4);
        dd::cli::RegisterAllComponents();
        engine.Service<dd::UiEvents>();
        engine.SetInputSource(&finger);
        engine.scenes().SetSource(&source);
    }
    void TearDown() override { dd::log::SetSink(nullptr); }

    void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine.scenes().LoadSceneNow(name, error)) << error;
        RunFor(1);
    }
    void Frame() { engine.Tick(1.0f / 60); }
    void RunFor(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Frame();
    }
    glm::vec2 Screen(glm::vec2 world) {
        return glm::vec2(dd::SceneCamera::main()->WorldToScreenPoint({world, 0}));
    }
    // A stroke through the screen points over world `points` as the camera stands now: down on
    // the first, one frame at each of the others, lifted on the last. True when the camera held
    // still while the finger was down.
    bool Stroke(const std::vector<glm::vec2>& points) {
        std::vector<glm::vec2> screen;
        for (glm::vec2 p : points) screen.push_back(Screen(p));
        const glm::vec3 camera = dd::SceneCamera::main()->transform().position();
        bool still = true;
        finger.next.push_back({dd::PointerEvent::Kind::Down, screen[0]});
        for (size_t i = 1; i < screen.size(); ++i) {
            finger.next.push_back({dd::PointerEvent::Kind::Move, screen[i]});
            if (i + 1 == screen.size())
                finger.next.push_back({dd::PointerEvent::Kind::Up, screen[i]});
            Frame();
            still = still && (i + 1 == screen.size() ||
                              dd::SceneCamera::main()->transform().position() == camera);
        }
        return still;
    }
    static std::vector<glm::vec2> Line(glm::vec2 from, glm::vec2 to, int frames) {
        std::vector<glm::vec2> points;
        for (int i = 0; i <= frames; ++i)
            points.push_back(from + (to - from) * (float(i) / float(frames)));
        return points;
    }
    // The density at world point p of the region whose grid holds it best (furthest from its
    // edge), or 0 outside every region.
    float Sand(glm::vec2 p) {
        float best = -1, value = 0;
        for (RegionGenerator* r : engine.FindObjectsOfType<RegionGenerator>()) {
            const glm::vec2 local = p - glm::vec2(r->transform().position()) + r->offset;
            const int x = int(std::lround(local.x / r->scale)),
                      y = int(std::lround(local.y / r->scale));
            if (!r->map.Contains(x, y)) continue;
            const float margin = float(std::min(y, r->map.height - 1 - y));
            if (margin > best) best = margin, value = r->map(x, y);
        }
        return value;
    }
    // Every point of the segment is dug.
    void ExpectTunnel(glm::vec2 from, glm::vec2 to) {
        for (int i = 0; i <= 100; ++i) {
            const glm::vec2 p = from + (to - from) * (float(i) / 100);
            EXPECT_LT(Sand(p), 0.7f) << "(" << p.x << ", " << p.y << ")";
        }
    }
};

}  // namespace

TEST_F(PinnedLevel, AHeldStrokeReachesThePocketItAimsAtWhileBallsFall) {
    Load("lvl 3");
    // From the first pocket to the lower-left one, opening the first on the way: its balls fall
    // into the tunnel while the finger is still down.
    const glm::vec2 first(-2.5f, 0.8f), lowerLeft(-1.0f, -11.4f);
    EXPECT_TRUE(Stroke(Line(first, lowerLeft, 180)));
    ExpectTunnel(first, lowerLeft);
}

TEST_F(PinnedLevel, AFlickCutsOneTunnelFromWhereItWentDown) {
    Load("lvl 1");
    // About 2 world units (100 screen pixels) a frame, from the pocket's floor to below the sand.
    const glm::vec2 down(0, 0), end(0, -10.7f);
    Stroke(Line(down, end, 6));
    ExpectTunnel(down, end);
}

TEST_F(PinnedLevel, AStrokeAcrossTwoRegionsCutsBothAlike) {
    Load("lvl 1");
    // Zigzag across the rows where region 1 ends and region 2 begins, a frame a leg.
    Stroke({{-4, 1}, {-2, -2.125f}, {0, 1.5f}, {2, -2.125f}, {4, 1.5f}});
    auto regions = engine.FindObjectsOfType<RegionGenerator>();
    std::sort(regions.begin(), regions.end(), [](auto* a, auto* b) {
        return a->transform().position().y > b->transform().position().y;
    });
    // Region 1's rows 1 and 2 are region 2's rows 18 and 19 less its empty ring: row 1 and 18
    // lie at the same height, and hold the same values after the cut.
    const dd::DensityMap& top = regions[0]->map;
    const dd::DensityMap& below = regions[1]->map;
    ASSERT_EQ(below.height - 2, 18);
    int dug = 0;
    for (int x = 1; x + 1 < top.width; ++x) {
        EXPECT_NEAR(top(x, 1), below(x, 18), 1e-4f) << x;
        dug += top(x, 1) < 0.7f;
    }
    EXPECT_GE(dug, 4);
}

TEST_F(PinnedLevel, CentringOnTheContainerNeverShowsPastTheLevelsSide) {
    Load("lvl 11");
    auto* camera = CameraController::Instance();
    ASSERT_NE(camera, nullptr);
    // The container stands at x = -2.8: the camera goes as far as the left wall lets it.
    camera->Finish(glm::vec3(-2.8f, camera->transform().position().y - 20, 0));
    RunFor(4);
    const glm::vec2 size(engine.input().screenSize);
    const float left = dd::SceneCamera::main()->ScreenToWorldPoint({0, size.y / 2, 10}).x;
    const float right = dd::SceneCamera::main()->ScreenToWorldPoint({size.x, size.y / 2, 10}).x;
    EXPECT_NEAR(left, -camera->levelHalfWidth, 0.01f);
    EXPECT_LT(right, camera->levelHalfWidth);
}
