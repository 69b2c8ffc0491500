// The sand as the player sees it: a region's surface drawn offscreen, before and after a cut.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/present/scene_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_gl.h"
#include "platform/render/scene_camera.h"
#include "terrain/region_generator.h"

namespace dd {
namespace {

// Draws a generated sand region into an offscreen GL image and checks single pixels against two
// flat colours. The fixture builds a camera and an unlit region, then ticks the engine once so the
// region has a surface. The test draws, cuts and draws again without another tick, so a cut has to
// show in the very next frame. World points are turned into pixels through the main camera.
const Color kSandColour = Color::Hex(0xE9B872);
const Color kSkyColour = Color::Hex(0x2B4162);

// Alpha is ignored, and each channel may be off by 3 of 255. Sand is (233, 184, 114) and sky (43,
// 65, 98), so no pixel can pass for both.
bool Near(Rgba8 a, Color c) {
    const int want[3] = {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - want[i]) > 3) return false;
    return true;
}

class TerrainPixels : public testing_support::OffscreenGl {
protected:
    Engine engine;
    RegionGenerator* region = nullptr;

    void SetUp() override {
        testing_support::OffscreenGl::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked again
        // here.
        if (IsSkipped()) return;
        engine.input().screenSize = kSize;
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<SceneCamera>()->backgroundColor = kSkyColour;
        GameObject* o = engine.CreateObject("Region");
        o->AddComponent<MeshFilter>();
        auto* renderer = o->AddComponent<MeshRenderer>();
        renderer->sharedMaterial = std::make_shared<Material>();
        renderer->sharedMaterial->color = kSandColour;
        renderer->sharedMaterial->lit = false;
        o->AddComponent<::MeshGenerator>();
        // Inactive while the generator is added, so its size and scale are set before it wakes.
        o->SetActive(false);
        region = o->AddComponent<RegionGenerator>();
        region->width = 42;
        region->height = 27;
        region->scale = 0.25f;
        o->SetActive(true);
        engine.Tick(1.0f / 60);  // the region starts: filled and built
    }
    Rgba8 PixelAt(const Image& image, glm::vec2 world) {
        glm::vec3 s = SceneCamera::main()->WorldToScreenPoint({world, 0});
        return image.At(int(s.x), int(s.y));
    }
};

TEST_F(TerrainPixels, SandWhereTheSandIsAndTheBackgroundWhereACutWasMade) {
    Image before = DrawAndRead(BuildRenderFrame(engine, kSize));
    EXPECT_TRUE(Near(PixelAt(before, {0, 0}), kSandColour));
    EXPECT_TRUE(Near(PixelAt(before, {2, 1}), kSandColour));

    region->Cut({0, 0, 0}, 2.0f);  // a hole of radius 1.4 on untouched sand
    Image after = DrawAndRead(BuildRenderFrame(engine, kSize));
    EXPECT_TRUE(Near(PixelAt(after, {0, 0}), kSkyColour));
    // About 0.94 from the centre, inside the 1.4 hole; the two sand points below lie 2.24 and 2
    // away.
    EXPECT_TRUE(Near(PixelAt(after, {0.8f, -0.5f}), kSkyColour));
    EXPECT_TRUE(Near(PixelAt(after, {2, 1}), kSandColour));
    EXPECT_TRUE(Near(PixelAt(after, {0, 2}), kSandColour));
}

}  // namespace
}  // namespace dd
