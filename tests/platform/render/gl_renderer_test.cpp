// Pixel tests of the GL backend on the offscreen context: what lands where, in which colour.
#include "platform/render/gl_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/app/screenshot.h"
#include "platform/core/log.h"
#include "platform/render/offscreen_gl.h"
#include "platform/render/primitives.h"
#include "platform/ui/image_api.h"

namespace dd {
namespace {

using testing_support::OffscreenGl;

// Draws hand-made RenderFrames with the GL backend into a small offscreen window, reads the pixels
// back and checks single pixels whose colour can be worked out beforehand. The window is 108 x
// 192, so one pixel is ten canvas units and (54, 96) is the centre. Blue is the clear colour and
// stands for "nothing was drawn here". The renderer keeps meshes and textures between draws, and
// the later tests use its counters to check when it uploads, skips and drops them.
const glm::vec4 kClear{0.0f, 0.0f, 1.0f, 1.0f};  // blue
// The same blue as kClear in bytes; the two must be changed together.
const Rgba8 kClearPixel{0, 0, 255, 255};

std::string Show(Rgba8 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

::testing::AssertionResult Near(Rgba8 actual, Rgba8 expected, int tolerance = 2) {
    // Alpha is compared like the colour channels, and the first channel that is off ends the
    // check. The default tolerance of 2 absorbs rounding, so 127 passes for 128; a tolerance of 0
    // asks for identical pixels.
    for (int i = 0; i < 4; ++i) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) {
            return ::testing::AssertionFailure() << Show(actual) << " != " << Show(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

// Unlit, so the colour given here is the colour read back. Fields not set keep their defaults, and
// tests change them on the returned draw.
WorldDraw Flat(std::shared_ptr<const Mesh> mesh, glm::mat4 model, glm::vec4 colour) {
    WorldDraw draw;
    draw.mesh = std::move(mesh);
    draw.model = model;
    draw.colour = colour;
    draw.lit = false;
    return draw;
}

// Scales first and then moves, so the position itself is not scaled.
glm::mat4 At(glm::vec3 position, float scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
}

class GlRendererTest : public OffscreenGl {
protected:
    RenderFrame Frame() const {
        RenderFrame frame;
        frame.clearColour = kClear;
        return frame;
    }
    // Tests that change its geometry or normals work on a copy, so the quad itself stays as
    // MakePrimitive made it.
    std::shared_ptr<Mesh> quad_ = MakePrimitive(Primitive::Quad);
};

TEST_F(GlRendererTest, WorldQuadCanvasRectAndClearColourLandWhereExpected) {
    RenderFrame frame = Frame();
    // The default camera sees 2 x 10 x tan(30 degrees), about 11.5 units, over 192 pixels at this
    // depth, or roughly 16.6 pixels per unit. The quad is therefore about 33 pixels wide around
    // the centre and stays clear of the corner rect.
    frame.world.push_back(Flat(quad_, At({0, 0, 0}, 2.0f), {1, 0, 0, 1}));
    CanvasDraw corner;
    corner.position = {0, 0};
    corner.size = {270, 480};  // 27 x 48 pixels at the top-left
    corner.colour = {0, 1, 0, 1};
    frame.canvas.push_back(corner);
    const Image image = DrawAndRead(frame);
    ASSERT_EQ(image.width, kSize.x);
    ASSERT_EQ(image.height, kSize.y);
    EXPECT_TRUE(Near(image.At(54, 96), {255, 0, 0, 255})) << "centre: the quad";
    EXPECT_TRUE(Near(image.At(3, 3), {0, 255, 0, 255})) << "top-left: the canvas rect";
    // The last pixel inside the 27 x 48 rect; the next probe lies just beyond it in both
    // directions.
    EXPECT_TRUE(Near(image.At(26, 47), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(image.At(29, 50), kClearPixel)) << "just outside the rect";
    EXPECT_TRUE(Near(image.At(100, 185), kClearPixel)) << "bottom-right: clear colour";
    EXPECT_EQ(renderer_->Stats().drawCalls, 2);
}

// The world must not be mirrored and must agree with the camera helpers the input side uses.
TEST_F(GlRendererTest, WorldPointsAppearWhereTheCameraHelpersPutThem) {
    RenderFrame frame = Frame();
    // The camera is moved off the origin in x and y so that a wrong sign in the view matrix would
    // throw the quads off their spots.
    frame.camera.position = {3.0f, -20.0f, -10.0f};
    const glm::vec2 screen(kSize);
    const glm::vec2 spots[] = {{20, 30}, {90, 40}, {25, 170}, {80, 150}};
    for (glm::vec2 spot : spots) {
        const glm::vec3 world = ScreenToWorld(frame.camera, screen, spot, 10.0f);
        // At 0.3 units each quad is about 5 pixels wide: enough to cover its spot, and too small
        // to reach the mirrored spot of another one.
        frame.world.push_back(Flat(quad_, At(world, 0.3f), {1, 1, 0, 1}));
    }
    const Image image = DrawAndRead(frame);
    for (glm::vec2 spot : spots) {
        EXPECT_TRUE(Near(image.At(int(spot.x), int(spot.y)), {255, 255, 0, 255}))
            << "at " << spot.x << ", " << spot.y;
        // Mirroring x = 20 gives 107 - 20 = 87. No quad was placed at that x and y, so any yellow
        // there means the picture is flipped.
        EXPECT_TRUE(Near(image.At(kSize.x - 1 - int(spot.x), int(spot.y)), kClearPixel))
            << "mirrored spot of " << spot.x << ", " << spot.y;
    }
}

TEST_F(GlRendererTest, BackFacesAreCulledUnlessTwoSided) {
    auto reversed = std::make_shared<Mesh>(*quad_);
    // Swapping two corners of each of the quad's two triangles reverses their winding while the
    // shape stays the same.
    std::swap(reversed->indices[1], reversed->indices[2]);
    std::swap(reversed->indices[4], reversed->indices[5]);
    for (bool twoSided : {false, true}) {
        RenderFrame frame = Frame();
        WorldDraw draw = Flat(reversed, At({0, 0, 0}, 2.0f), {1, 0, 0, 1});
        draw.twoSided = twoSided;
        frame.world.push_back(draw);
        const Image image = DrawAndRead(frame);
        EXPECT_TRUE(Near(image.At(54, 96), twoSided ? Rgba8{255, 0, 0, 255} : kClearPixel))
            << (twoSided ? "two-sided" : "one-sided");
    }
}

TEST_F(GlRendererTest, NearerSurfaceWinsWhateverTheOrder) {
    RenderFrame frame = Frame();
    // The camera looks along +z from z = -10, so z = -1 is 9 units away and z = 0 is 10. The
    // nearer quad is drawn first; without a depth test the larger red one would cover it.
    frame.world.push_back(Flat(quad_, At({0, 0, -1}, 2.0f), {0, 1, 0, 1}));  // nearer
    frame.world.push_back(Flat(quad_, At({0, 0, 0}, 4.0f), {1, 0, 0, 1}));
    const Image image = DrawAndRead(frame);
    EXPECT_TRUE(Near(image.At(54, 96), {0, 255, 0, 255}));
}

// Light from the camera's upper left: a surface facing the camera gets ambient plus most of the
// direct light, one facing away gets ambient only; unlit draws keep their colour. A two-sided
// mesh seen from its back is lit as if its normals pointed at the viewer.
TEST_F(GlRendererTest, LightingFollowsTheNormals) {
    auto awayNormals = std::make_shared<Mesh>(*quad_);
    // The normals now point along +z, away from the camera, but the winding is untouched, so the
    // viewer still sees the front face.
    for (glm::vec3& n : awayNormals->normals) n = {0, 0, 1};
    auto backSide = std::make_shared<Mesh>(*quad_);  // wound the other way, normals to match
    std::swap(backSide->indices[1], backSide->indices[2]);
    std::swap(backSide->indices[4], backSide->indices[5]);
    // Recomputed from the reversed winding, these normals point away from the camera too, but here
    // the viewer sees the back face.
    backSide->RecalculateNormals();
    struct Case {
        const char* what;
        std::shared_ptr<const Mesh> mesh;
        bool lit;
        float factor;
    };
    const Lighting light;
    // Ambient plus the rest of the light scaled by the cosine between normal and light. With
    // ambient 0.4 and a cosine of 0.8, for example, this gives 0.4 + 0.6 x 0.8 = 0.88.
    const float facing =
        light.ambient +
        (1.0f - light.ambient) * glm::dot(glm::vec3(0, 0, -1), -glm::normalize(light.direction));
    // The last two cases both have normals pointing away, and both are drawn two-sided, yet only
    // the last is lit as if facing the camera. What turns a normal round is seeing the back face,
    // not the direction of the normal.
    const Case cases[] = {{"unlit", quad_, false, 1.0f},
                          {"facing the camera", quad_, true, facing},
                          {"normals away", awayNormals, true, light.ambient},
                          {"back side", backSide, true, facing}};
    for (const Case& c : cases) {
        RenderFrame frame = Frame();
        WorldDraw draw = Flat(c.mesh, At({0, 0, 0}, 2.0f), {1, 1, 1, 1});
        draw.lit = c.lit;
        draw.twoSided = true;
        frame.world.push_back(draw);
        const Image image = DrawAndRead(frame);
        // White times the factor, so the pixel is a grey that shows the factor directly: 0.88
        // would read as 224.
        const auto grey = static_cast<std::uint8_t>(std::lround(255 * c.factor));
        EXPECT_TRUE(Near(image.At(54, 96), {grey, grey, grey, 255}, 3)) << c.what;
    }
}

// A shiny lit sphere glints where its surface turns the light toward the eye (up and to the left,
// as the light comes from there); a plain one shows no such spot.
TEST_F(GlRendererTest, AShinySurfaceGlintsTowardTheLight) {
    const auto sphere = MakePrimitive(Primitive::Sphere);
    // Returns the highest red value in the picture and writes its place to at. Of equal pixels,
    // the first from the top-left wins.
    auto brightest = [&](float shine, glm::ivec2& at) {
        RenderFrame frame = Frame();
        WorldDraw draw = Flat(sphere, At({0, 0, 0}, 4.0f), {0.5f, 0.5f, 0.5f, 1});
        draw.lit = true;
        draw.shine = shine;
        frame.world.push_back(draw);
        const Image image = DrawAndRead(frame);
        int best = 0;
        // The background is full blue, so the blue limit of 250 leaves it out. A grey pixel of 250
        // or more is passed over with it.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (const Rgba8 p = image.At(x, y); p.b < 250 && p.r > best)
                    best = p.r, at = {x, y};
        return best;
    };
    glm::ivec2 plainAt{}, glintAt{};
    const int plain = brightest(0, plainAt);
    const int glint = brightest(1, glintAt);
    // The same sphere in the same light, so the difference of more than 60 can come only from
    // shine.
    EXPECT_GT(glint, plain + 60);
    EXPECT_GT(glint, 240);
    EXPECT_LT(glintAt.x, 54) << "left of the middle";
    EXPECT_LT(glintAt.y, 96) << "above the middle";
}

// A 2 x 2 image: top row red, green; bottom row blue, white. It must appear upright and
// unmirrored, on the canvas and on a world quad alike.
std::shared_ptr<const Image> Checker() {
    // Filled with white first, so the bottom-right pixel needs no Set. With four different
    // colours, a flip or turn in any direction puts a wrong colour in at least one corner.
    auto image = std::make_shared<Image>(Image::Filled(2, 2, Rgba8(255)));
    image->Set(0, 0, {255, 0, 0, 255});
    image->Set(1, 0, {0, 255, 0, 255});
    image->Set(0, 1, {0, 0, 255, 255});
    return image;
}

TEST_F(GlRendererTest, ImagesAppearUprightOnCanvasAndWorld) {
    const Rgba8 topLeft{255, 0, 0, 255}, topRight{0, 255, 0, 255};
    const Rgba8 bottomLeft{0, 0, 255, 255}, bottomRight{255, 255, 255, 255};
    RenderFrame frame = Frame();
    frame.clearColour = {0, 0, 0, 1};
    CanvasDraw panel;
    panel.position = {0, 0};
    panel.size = {1080, 960};  // the top half of the screen
    panel.image = Checker();
    frame.canvas.push_back(panel);
    // About 83 pixels high around y = 143, so it starts below the panel, which ends at y = 96, and
    // neither covers the other.
    WorldDraw sprite = Flat(quad_, At({0, -2.8f, 0}, 5.0f), {1, 1, 1, 1});
    sprite.texture = Checker();
    frame.world.push_back(sprite);
    const Image image = DrawAndRead(frame);
    // Canvas: quadrant centres of the top half are texel centres.
    EXPECT_TRUE(Near(image.At(27, 24), topLeft, 8));
    EXPECT_TRUE(Near(image.At(81, 24), topRight, 8));
    EXPECT_TRUE(Near(image.At(27, 72), bottomLeft, 8));
    EXPECT_TRUE(Near(image.At(81, 72), bottomRight, 8));
    // World: the sprite's centre projects to the screen; probe 1/4 of its size off it.
    const glm::vec2 centre(WorldToScreen(frame.camera, glm::vec2(kSize), {0, -2.8f, 0}));
    // 1.25 units is a quarter of the sprite's size of 5, so one step from the centre in x and in y
    // lands in the middle of a texel. Positive dy goes down, as image rows do.
    const float quarter =
        WorldToScreen(frame.camera, glm::vec2(kSize), {1.25f, -2.8f, 0}).x - centre.x;
    auto probe = [&](float dx, float dy) {
        return image.At(int(centre.x + dx * quarter), int(centre.y + dy * quarter));
    };
    EXPECT_TRUE(Near(probe(-1, -1), topLeft, 8));
    EXPECT_TRUE(Near(probe(1, -1), topRight, 8));
    EXPECT_TRUE(Near(probe(-1, 1), bottomLeft, 8));
    EXPECT_TRUE(Near(probe(1, 1), bottomRight, 8));
}

// Flat, lit, textured and sand-grained draws take different programs: side by side in one
// frame, in any order, each must look exactly as it does alone.
TEST_F(GlRendererTest, EachKindOfWorldDrawLooksTheSameAloneAndAmongTheOthers) {
    const RenderFrame base = Frame();
    const glm::vec2 screen(kSize);
    const glm::vec2 spots[] = {{27, 48}, {81, 48}, {27, 144}, {81, 144}, {54, 96}};
    std::vector<WorldDraw> draws;
    for (glm::vec2 spot : spots) {
        // Each draw gets its own spot, and at 0.8 units, about 13 pixels, none overlaps another.
        // Blending and depth between draws therefore cannot affect the probes.
        const glm::vec3 world = ScreenToWorld(base.camera, screen, spot, 10.0f);
        draws.push_back(Flat(quad_, At(world, 0.8f), {0.9f, 0.6f, 0.3f, 1}));
    }
    // Draw 0 stays flat; 1 is lit, 2 textured, 3 grained, and 4 combines all three.
    draws[1].lit = true;
    draws[2].texture = std::make_shared<Image>(Image::Filled(1, 1, {40, 200, 90, 255}));
    draws[3].grain = 1.0f;
    draws[4].grain = 0.5f;
    draws[4].lit = true;
    draws[4].texture = Checker();
    std::vector<Rgba8> alone;
    // Each draw is first rendered by itself, and its pixel becomes the reference for the mixed
    // frames.
    for (size_t i = 0; i < draws.size(); ++i) {
        RenderFrame frame = base;
        frame.world = {draws[i]};
        alone.push_back(DrawAndRead(frame).At(int(spots[i].x), int(spots[i].y)));
    }
    // Guards the test itself: if lighting changed nothing, draws 0 and 1 would match even when
    // drawn by the wrong program.
    EXPECT_FALSE(Near(alone[0], alone[1], 0)) << "lighting changes the colour";
    for (bool reversed : {false, true}) {
        RenderFrame frame = base;
        frame.world = draws;
        if (reversed) std::reverse(frame.world.begin(), frame.world.end());
        const Image image = DrawAndRead(frame);
        // Reversing the list changes the drawing order but not where a draw stands, so spots[i]
        // and alone[i] still belong to draw i. A tolerance of 0 catches even slight state left
        // over from the draw before.
        for (size_t i = 0; i < draws.size(); ++i)
            EXPECT_TRUE(Near(image.At(int(spots[i].x), int(spots[i].y)), alone[i], 0))
                << "draw " << i << (reversed ? ", reversed order" : "");
        EXPECT_EQ(renderer_->Stats().drawCalls, int(draws.size()));
    }
}

TEST_F(GlRendererTest, CanvasFillRotationAndPaintersOrder) {
    RenderFrame frame = Frame();
    CanvasDraw bar;
    bar.position = {100, 100};
    bar.size = {800, 100};  // pixels 10..90 x 10..20
    bar.colour = {1, 0, 0, 1};
    // Half of pixels 10 to 90 is filled, so red ends at 50. The probes at 40 and 70 lie on either
    // side of that edge.
    bar.fill = 0.5f;
    frame.canvas.push_back(bar);
    CanvasDraw needle;  // from the screen centre to the right, turned a quarter counter-clockwise
    needle.position = {540, 950};
    needle.size = {400, 20};
    // The pivot is the middle of the left end, (540, 960), the centre of the screen. Unturned, the
    // needle would cover pixels 54 to 94 in x at about y = 96; turned, it covers about 56 to 96 in
    // y at x = 54.
    needle.pivot = {0.0f, 0.5f};
    needle.rotationDegrees = 90.0f;
    needle.colour = {0, 1, 0, 1};
    frame.canvas.push_back(needle);
    CanvasDraw cover = bar;  // drawn later, covers the bar's left end half-transparently
    cover.size = {100, 100};
    cover.fill = 1.0f;
    // White at half alpha over red keeps red at 255 and lifts green and blue to about 128. Drawn
    // in any other order, the bar would hide it.
    cover.colour = {1, 1, 1, 0.5f};
    frame.canvas.push_back(cover);
    const Image image = DrawAndRead(frame);
    EXPECT_TRUE(Near(image.At(40, 15), {255, 0, 0, 255})) << "filled half of the bar";
    EXPECT_TRUE(Near(image.At(70, 15), kClearPixel)) << "unfilled half";
    EXPECT_TRUE(Near(image.At(54, 80), {0, 255, 0, 255})) << "needle points up";
    EXPECT_TRUE(Near(image.At(70, 95), kClearPixel)) << "not to the right";
    EXPECT_TRUE(Near(image.At(15, 15), {255, 128, 128, 255}, 3)) << "white at half over red";
}

// A mesh edited in place and marked changed from some entry on: what was kept, rewritten, added
// and dropped all show as in a mesh uploaded whole (the same-size edit writes part of the
// buffers, the growing one makes them anew, the shrinking one draws fewer indices).
TEST_F(GlRendererTest, AMeshChangedFromAnEntryOnShowsAllOfItsEdits) {
    RenderFrame frame = Frame();
    const glm::vec2 screen(kSize);
    // Appends one quad with its corners already in world space, which is why the mesh is drawn
    // with an identity matrix.
    auto quadAt = [&](glm::vec2 spot, Mesh& into) {
        const glm::vec3 centre = ScreenToWorld(frame.camera, screen, spot, 10.0f);
        // Read before any corner is added: the new indices must point at the new corners, so the
        // second quad's start at 4.
        const std::uint32_t base = std::uint32_t(into.positions.size());
        for (const glm::vec3& p : quad_->positions) into.positions.push_back(centre + 0.6f * p);
        for (std::uint32_t i : quad_->indices) into.indices.push_back(base + i);
    };
    const glm::vec2 a{20, 30}, b{90, 40}, c{25, 170}, d{80, 150};
    auto mesh = std::make_shared<Mesh>();
    quadAt(a, *mesh);
    quadAt(b, *mesh);
    mesh->MarkChanged();
    frame.world.push_back(Flat(mesh, glm::mat4(1.0f), {1, 1, 0, 1}));
    // Draws the frame again on each call. The frame shares ownership of the mesh, so edits made in
    // place show up without rebuilding the frame.
    auto shows = [&](glm::vec2 spot, bool quad) {
        const Image image = DrawAndRead(frame);
        return Near(image.At(int(spot.x), int(spot.y)),
                    quad ? Rgba8{255, 255, 0, 255} : kClearPixel);
    };
    EXPECT_TRUE(shows(b, true));

    Mesh moved;  // the second quad goes from b to c
    quadAt(c, moved);
    // Overwrites corners 4 to 7. The indices from 6 on already point at them, so the ones in moved
    // are not needed.
    std::copy(moved.positions.begin(), moved.positions.end(), mesh->positions.begin() + 4);
    // The arguments are the first changed position and the first changed index; everything before
    // them, the first quad, is promised to be as it was last uploaded.
    mesh->MarkChangedFrom(4, 6);
    EXPECT_TRUE(shows(a, true));
    EXPECT_TRUE(shows(b, false));
    EXPECT_TRUE(shows(c, true));

    quadAt(d, *mesh);  // more than the buffers hold
    // The mesh grows from 8 corners and 12 indices to 12 and 18. Only the tail is marked, so the
    // checks on a and c show that the older quads are carried over into the new buffers.
    mesh->MarkChangedFrom(8, 12);
    EXPECT_TRUE(shows(a, true));
    EXPECT_TRUE(shows(c, true));
    EXPECT_TRUE(shows(d, true));

    mesh->positions.resize(8);
    mesh->indices.resize(12);
    // The marks equal the new lengths: no remaining entry has changed, only the count has dropped.
    mesh->MarkChangedFrom(8, 12);
    EXPECT_TRUE(shows(c, true));
    EXPECT_TRUE(shows(d, false));
}

TEST_F(GlRendererTest, UploadsOnlyWhenTheRevisionMovesAndForgetsDeadObjects) {
    auto mesh = std::make_shared<Mesh>(*quad_);
    auto picture = std::make_shared<Image>(Image::Filled(4, 4, Rgba8(255)));
    // Builds a new frame for each draw, so no frame outlives its call and keeps the mesh or
    // picture alive past the reset further down.
    auto frameWith = [&] {
        RenderFrame frame = Frame();
        WorldDraw draw = Flat(mesh, At({0, 0, 0}, 2.0f), {1, 1, 1, 1});
        draw.texture = picture;
        frame.world.push_back(draw);
        return frame;
    };
    // A copy, so that it keeps the starting values while the renderer goes on counting.
    const GlRendererStats before = renderer_->Stats();
    // {mesh uploads, texture uploads} since the start of this test.
    auto uploads = [&] {
        const GlRendererStats& s = renderer_->Stats();
        return std::vector<std::uint64_t>{s.meshUploads - before.meshUploads,
                                          s.textureUploads - before.textureUploads};
    };
    using Counts = std::vector<std::uint64_t>;
    DrawAndRead(frameWith());
    DrawAndRead(frameWith());
    // Two draws of an unchanged mesh and picture cost one upload of each.
    EXPECT_EQ(uploads(), Counts({1, 1}));
    mesh->positions[0].x -= 0.1f;
    // The edit is announced by MarkChanged, which moves the revision. Only the mesh count goes up,
    // so the texture is not uploaded again along with it.
    mesh->MarkChanged();
    DrawAndRead(frameWith());
    EXPECT_EQ(uploads(), Counts({2, 1}));
    picture->Set(0, 0, {0, 0, 0, 255});
    picture->MarkChanged();
    DrawAndRead(frameWith());
    EXPECT_EQ(uploads(), Counts({2, 2}));
    const size_t cachedMeshes = renderer_->Stats().cachedMeshes;
    const size_t cachedTextures = renderer_->Stats().cachedTextures;
    // These were the last owners. The entries can disappear from the cache only if the renderer
    // does not keep the objects alive itself.
    mesh.reset();
    picture.reset();
    // An empty frame is enough: the cleanup happens in the course of a draw, not when the objects
    // die.
    DrawAndRead(Frame());
    EXPECT_EQ(renderer_->Stats().cachedMeshes, cachedMeshes - 1);
    EXPECT_EQ(renderer_->Stats().cachedTextures, cachedTextures - 1);
}

TEST_F(GlRendererTest, MalformedDataIsSkippedWithOneLogLinePerRevision) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it is removed before the ASSERT below, which could
    // otherwise leave the test with the sink still pointing at it.
    log::SetSink([&](log::Level, std::string_view text) { lines.emplace_back(text); });
    auto broken = std::make_shared<Mesh>(*quad_);
    // The quad has 4 corners, so 99 points past its end.
    broken->indices[2] = 99;
    auto badImage = std::make_shared<Image>();
    badImage->width = 8;
    badImage->height = 8;  // and no pixels
    RenderFrame frame = Frame();
    frame.world.push_back(Flat(broken, At({0, 0, 0}, 2.0f), {1, 0, 0, 1}));
    // A draw without a mesh counts as skipped but has no revision to report, which is why 3 skips
    // go with only 2 log lines.
    frame.world.push_back(Flat(nullptr, glm::mat4(1.0f), {1, 0, 0, 1}));
    CanvasDraw draw;
    draw.size = {1080, 1920};
    draw.image = badImage;
    frame.canvas.push_back(draw);
    Image image;
    // The same bad data three times over: the log must not grow with each frame.
    for (int i = 0; i < 3; ++i) image = DrawAndRead(frame);
    log::SetSink(nullptr);
    // The canvas draw would cover the whole screen, so a clear pixel shows that it was dropped and
    // not drawn as a plain rect.
    EXPECT_TRUE(Near(image.At(54, 96), kClearPixel));
    // The count is for the last frame alone; added up over the three frames it would be 9.
    EXPECT_EQ(renderer_->Stats().skippedDraws, 3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("index 99 out of range"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("0 bytes for 8 x 8"), std::string::npos) << lines[1];
}

TEST_F(GlRendererTest, ScreenshotRoundTripsThroughAPng) {
    RenderFrame frame = Frame();
    frame.world.push_back(Flat(quad_, At({0, 0, 0}, 2.0f), {1, 0, 0, 1}));
    // Drawn without reading back, because SaveScreenshot reads the pixels from the renderer
    // itself.
    renderer_->Draw(frame, window_->DrawableSize());
    const std::string path = std::string(::testing::TempDir()) + "dd_render_shot.png";
    ASSERT_TRUE(SaveScreenshot(*renderer_, window_->DrawableSize(), path));
    ASSERT_NE(Images(), nullptr);
    SDL_Surface* loaded = Images()->Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Whatever format the loader picks, RGBA32 puts the bytes in memory as r, g, b, a on any
    // platform, which the direct reads below depend on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kSize.x);
    EXPECT_EQ(rgba->h, kSize.y);
    // Row 96, column 54, at 4 bytes per pixel. Rows are stepped by pitch, because SDL may pad them
    // beyond the width times 4.
    const auto* centre = static_cast<const std::uint8_t*>(rgba->pixels) + 96 * rgba->pitch + 54 * 4;
    EXPECT_TRUE(Near({centre[0], centre[1], centre[2], centre[3]}, {255, 0, 0, 255}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::remove(path.c_str());

    std::vector<std::string> lines;
    log::SetSink([&](log::Level, std::string_view text) { lines.emplace_back(text); });
    // The directory does not exist, so the write has to fail: by returning false and logging a
    // single line that names the path.
    EXPECT_FALSE(WritePng(Image::Filled(2, 2, Rgba8(0)), "/nonexistent-dir/shot.png"));
    log::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent-dir/shot.png"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace dd
