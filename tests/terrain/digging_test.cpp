// The digging tool and the level manager on a real engine, with real physics under the sand.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "gameplay/dig_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio.h"
#include "platform/core/engine.h"
#include "platform/physics/components2d.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/widgets.h"
#include "terrain/digging.h"
#include "terrain/tool_ring.h"

using namespace dd;

namespace {
RegionGenerator* MakeRegion(Engine& e, const std::string& name, float y, int height) {
    GameObject* o = e.CreateObject(name);
    o->transform().SetPosition({0, y, 0});
    GameObject* walls = e.CreateObject("Walls", &o->transform());
    auto* wallFilter = walls->AddComponent<MeshFilter>();
    auto* collider = walls->AddComponent<PolygonCollider2D>();
    o->AddComponent<MeshFilter>();
    auto* mesh = o->AddComponent<MeshGenerator>();
    mesh->walls = wallFilter;
    mesh->wallCollider = collider;
    // Fields first, then wake: as a scene file would.
    o->SetActive(false);
    auto* region = o->AddComponent<RegionGenerator>();
    region->width = 42;
    region->height = height;
    region->scale = 0.25f;
    o->SetActive(true);
    return region;
}

struct DigScene {
    Engine e;
    Cutter* cutter = nullptr;
    LevelManager* manager = nullptr;
    std::vector<RegionGenerator*> regions;
    struct Finger : InputSource {
        std::vector<PointerEvent> next;
        void Poll(InputState& s) override {
            for (auto& p : next) s.Apply(p);
            next.clear();
        }
    } finger;

    explicit DigScene(std::vector<float> regionYs, int regionHeight = 27) {
        GameObject* cam = e.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<SceneCamera>();
        GameObject* surface = e.CreateObject("Player Input");
        surface->SetTag("Player Input");
        surface->AddComponent<EventTrigger>();
        for (size_t i = 0; i < regionYs.size(); ++i)
            regions.push_back(
                MakeRegion(e, "Region " + std::to_string(i), regionYs[i], regionHeight));
        cutter = e.CreateObject("Cutter")->AddComponent<Cutter>();
        manager = e.CreateObject("Level Manager")->AddComponent<LevelManager>();
        e.SetInputSource(&finger);
        e.Tick(1.0f / 60);  // regions start: maps filled, surfaces built
    }
    // Presses the play area at the screen point over world (x, y) on the sand plane.
    void Press(glm::vec2 world) {
        glm::vec3 s = SceneCamera::main()->WorldToScreenPoint({world, 0});
        finger.next.push_back({PointerEvent::Kind::Down, glm::vec2(s)});
        // The play area gets the press through the UI system in the game; here directly.
        e.FindWithTag("Player Input")
            ->GetComponent<EventTrigger>()
            ->Raise(EventTriggerType::PointerDown, {glm::vec2(s)});
    }
    void Release() {
        e.FindWithTag("Player Input")
            ->GetComponent<EventTrigger>()
            ->Raise(EventTriggerType::PointerUp, {});
    }
    // Moves the held finger to the screen point over world (x, y).
    void MoveTo(glm::vec2 world) {
        glm::vec3 s = SceneCamera::main()->WorldToScreenPoint({world, 0});
        finger.next.push_back({PointerEvent::Kind::Move, glm::vec2(s)});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Tick(1.0f / 60);
    }
};
}  // namespace

TEST(Digging, TheActiveBandIsFourMinusTheRadiusAndKeepsEntryOrder) {
    DigScene s({0, -3, -3.01f, 3, 6});
    EXPECT_FLOAT_EQ(s.manager->detectionRadius, 3);
    s.cutter->transform().SetPosition({0, 0, 0});
    s.Frames(1);
    std::vector<std::string> names;
    for (auto& r : s.manager->activeRegions) names.push_back(r->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Region 0", "Region 1", "Region 3"}));
    s.cutter->transform().SetPosition({0, 3, 0});
    s.Frames(1);
    names.clear();
    for (auto& r : s.manager->activeRegions) names.push_back(r->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Region 0", "Region 3", "Region 4"}));
}

TEST(Digging, HeldFingerCutsUnderItselfAndCanMoveFalseLeavesTheSandAlone) {
    DigScene s({0});
    s.cutter->canMove = false;
    dd::DensityMap before = s.regions[0]->map;
    s.Press({1, 1});
    s.Frames(5);
    EXPECT_EQ(s.regions[0]->map, before);
    EXPECT_NE(glm::vec2(s.cutter->transform().position()), glm::vec2(1, 1));

    s.cutter->canMove = true;
    s.Frames(2);
    glm::vec3 at = s.cutter->transform().position();
    EXPECT_NEAR(at.x, 1, 1e-3);
    EXPECT_NEAR(at.y, 1, 1e-3);
    EXPECT_NEAR(at.z, 0, 1e-3);  // depth 10 in front of the camera is the sand plane
    // The grid point under the finger is dug out: (1, 1) is grid point (24.5, 16.5) ~ (25, 17).
    EXPECT_LT(s.regions[0]->map(25, 17), 0.7f);
}

TEST(Digging, TheToolScrapesOnlyWhileItTakesSandAway) {
    DigScene s({0});
    auto* source = s.cutter->gameObject().AddComponent<AudioSource>();
    auto* sound = s.cutter->gameObject().AddComponent<DigSound>();
    sound->source = source;
    sound->digSound =
        std::make_shared<AudioClip>(AudioClip{"dig", 1000, 1, std::vector<float>(50, 0.1f)});
    auto& audio = static_cast<SilentAudio&>(s.e.Service<AudioService>().backend());
    auto scrapes = [&] {
        return std::count_if(audio.Played().begin(), audio.Played().end(),
                             [](const PlayedSound& p) { return p.clip == "dig"; });
    };
    s.Press({-3, 1});
    for (int i = 0; i < 30; ++i) {  // half a second through the sand: a scrape every interval
        s.MoveTo({-3 + 0.2f * float(i), 1});
        s.Frames(1);
    }
    const long dug = scrapes();
    EXPECT_GE(dug, 4);
    EXPECT_LE(dug, 7);
    s.Frames(30);  // held still: the hole is already dug, nothing more comes away
    EXPECT_EQ(scrapes(), dug);
}

TEST(Digging, ABallRollsDownAFreshlyDugSlopeWithoutFallingThroughTheSand) {
    DigScene s({0});
    RegionGenerator* region = s.regions[0];
    region->Cut({-3, 1.5f, 0}, 1.2f);  // a pocket
    GameObject* ball = s.e.CreateObject("Ball");
    ball->transform().SetPosition({-3, 1.5f, 0});
    ball->AddComponent<Rigidbody2D>();
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->radius = 0.2f;
    circle->Rebuild();
    s.Frames(60);
    float restY = ball->transform().position().y;
    EXPECT_GT(restY, 0.5f);  // resting on the pocket floor
    // Dig a sloping tunnel away from the pocket, a little every frame, rebuilding the outline
    // under the rolling ball each time.
    for (int i = 0; i < 120; ++i) {
        float t = float(i) / 120;
        region->Cut({-3 + 5 * t, 1.2f - 2.5f * t, 0}, 1.0f);
        s.Frames(1);
    }
    s.Frames(120);
    glm::vec3 p = ball->transform().position();
    EXPECT_GT(p.x, -2.0f);  // it rolled along the tunnel
    EXPECT_GT(p.y, -1.7f);  // and rests on its floor, inside the sand
    EXPECT_LT(p.y, restY);
}

TEST(Digging, AFingerDraggedSidewaysJustAboveASeamLeavesNoShelf) {
    // Regions as the levels stack them: 20 points tall, 4.25 apart, so the lower region's top
    // row of sand (2.125 above its centre) shares its height with the upper region's bottom row.
    // The hole reaches 0.7 from the tool; the lower region must be dug wherever the hole reaches
    // its sand, or a thin ledge stays in the tunnel's floor.
    constexpr int kHeight = 20;
    constexpr float kStep = 4.25f, kSeam = -2.125f;
    for (float above : {0.05f, 0.3f, 0.55f, 0.7f}) {
        DigScene s({0, -kStep}, kHeight);
        float y = kSeam + above;
        s.Press({-3, y});
        s.Frames(2);
        for (float x = -3; x <= 3; x += 0.1f) {
            s.MoveTo({x, y});
            s.Frames(1);
        }
        s.Frames(1);
        for (RegionGenerator* r : s.regions) {
            glm::vec2 origin = glm::vec2(r->transform().position()) - r->offset;
            for (int gx = 0; gx < r->map.width; ++gx)
                for (int gy = 0; gy < r->map.height; ++gy) {
                    glm::vec2 p = origin + r->scale * glm::vec2(gx, gy);
                    glm::vec2 nearest(std::clamp(p.x, -3.0f, 3.0f), y);  // on the path
                    if (glm::distance(p, nearest) >= 0.65f) continue;
                    EXPECT_LT(r->map(gx, gy), 0.7f)
                        << r->gameObject().name() << " keeps sand at (" << p.x << ", " << p.y
                        << ") with the finger " << above << " above the seam";
                }
        }
    }
}

TEST(Digging, TheToolsDiscShowsOnlyWhileDiggingAndCoversWhatItCarves) {
    DigScene s({0});
    s.cutter->radius = 1.5f;
    GameObject* disc = s.e.CreateObject("Ring", &s.cutter->transform());
    s.cutter->gameObject().AddComponent<ToolRing>()->ring = disc;
    GameObject* hint = s.e.CreateObject("Dig Hint");
    hint->AddComponent<DigHint>();
    s.Frames(2);
    EXPECT_FALSE(disc->activeSelf());
    EXPECT_TRUE(hint->activeSelf());

    s.cutter->canMove = false;  // held, but the tool may not dig: no disc, no lesson learnt
    s.Press({1, 0.5f});
    s.Frames(2);
    EXPECT_FALSE(disc->activeSelf());
    EXPECT_TRUE(hint->activeSelf());

    s.cutter->canMove = true;
    s.Frames(1);
    ASSERT_TRUE(disc->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    // Every grid point inside the disc is dug out, every one clearly outside is still sand.
    glm::vec2 centre(disc->transform().position());
    float r = disc->transform().lossyScale().x / 2;
    EXPECT_NEAR(disc->transform().lossyScale().y / 2, r, 1e-5);
    const RegionGenerator& region = *s.regions[0];
    int inside = 0;
    for (int x = 1; x < region.width - 1; ++x)
        for (int y = 1; y < region.height - 1; ++y) {
            glm::vec2 p = glm::vec2(x, y) * region.scale - region.offset;
            float d = glm::length(p - centre);
            if (d < r - 0.01f) {
                EXPECT_LT(region.map(x, y), 0.7f) << d;
                ++inside;
            }
            if (d > r + 0.01f) {
                EXPECT_GE(region.map(x, y), 0.7f) << d;
            }
        }
    EXPECT_GT(inside, 50);

    s.Release();
    s.Frames(1);
    EXPECT_FALSE(disc->activeSelf());
    EXPECT_FALSE(hint->activeSelf());  // gone for good
}
