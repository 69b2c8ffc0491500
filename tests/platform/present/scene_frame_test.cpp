// BuildRenderFrame on small scenes, headless: what becomes which draw, where.
#include "platform/present/scene_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/particle_system.h"
#include "platform/render/scene_fixture.h"
#include "platform/ui/ui_events.h"

namespace dd {
namespace {

using testing_support::HaveFont;
using testing_support::kSand;
using testing_support::kSky;

// Builds small scenes through a SceneBuilder, turns them into a RenderFrame with BuildRenderFrame,
// and compares the resulting draw lists with values worked out by hand, so no GL context is
// needed. World draws and canvas draws sit in separate lists, and their order is part of what is
// tested, so many checks find a draw by its index. Scene code places UI with y up from the
// bottom-left, while canvas draws use y down from the top-left, hence the 1920 - y sums. At this
// screen size canvas units equal pixels, so expected positions can be compared exactly.
constexpr glm::ivec2 kCanvasScreen{1080, 1920};  // one canvas unit per pixel

// GoogleTest constructs a new fixture for each test, so objects made in one test are not there in
// the next.
class SceneFrame : public ::testing::Test {
protected:
    RenderFrame Build() { return BuildRenderFrame(engine, kCanvasScreen); }
    Engine engine;
    // Built from a reference to engine, so it has to stay declared after it: members are
    // constructed in declaration order.
    testing_support::SceneBuilder scene{engine};
};

// One quad should survive out of five shapes. The other four each drop out for a different reason:
// inactive object, disabled renderer, inactive parent, missing mesh.
TEST_F(SceneFrame, MeshRenderersOfActiveObjectsBecomeWorldDrawsInTheirMaterial) {
    SceneCamera* cam = scene.Camera();
    cam->transform().SetPosition({1, 2, -10});
    cam->fieldOfView = 50;
    GameObject* sand = scene.Shape(Primitive::Quad, kSand, {0, -1, 0}, {4, 2, 1});
    scene.Shape(Primitive::Cube, Color::White(), {0, 0, 0})->SetActive(false);
    GameObject* parked = scene.Shape(Primitive::Sphere, Color::White(), {0, 0, 0});
    parked->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* hiddenParent = engine.CreateObject("hidden");
    // The cone's own active flag is left alone. Its parent is switched off after the cone is
    // attached, so the cone can be hidden only through its ancestor.
    scene.Shape(Primitive::Cone, Color::White(), {0, 0, 0}, glm::vec3(1),
                &hiddenParent->transform());
    hiddenParent->SetActive(false);
    scene.Shape(Primitive::Cube, Color::White(), {0, 0, 0})->GetComponent<MeshFilter>()->mesh =
        nullptr;

    const RenderFrame frame = Build();
    EXPECT_EQ(frame.clearColour, kSky.vec4());
    EXPECT_EQ(frame.camera.position, glm::vec3(1, 2, -10));
    EXPECT_EQ(frame.camera.fovYDegrees, 50);
    // ASSERT rather than EXPECT, because world[0] is read next and would be out of range in an
    // empty list.
    ASSERT_EQ(frame.world.size(), 1u) << "hidden, disabled and meshless objects draw nothing";
    const WorldDraw& d = frame.world[0];
    EXPECT_EQ(d.mesh, sand->GetComponent<MeshFilter>()->mesh);
    EXPECT_EQ(d.colour, kSand.vec4());
    EXPECT_FALSE(d.lit);
    EXPECT_EQ(d.model, sand->transform().localToWorldMatrix());
    EXPECT_TRUE(frame.canvas.empty());
}

TEST_F(SceneFrame, SeeThroughMeshesDrawAfterOpaqueOnesBySortingOrder) {
    scene.Camera();
    // Makes a quad with alpha below 1 and a given sorting order. All shapes here stand at the
    // origin, so distance from the camera cannot decide the order.
    auto glass = [&](float alpha, int order) {
        GameObject* o = scene.Shape(Primitive::Quad, Color{1, 1, 1, alpha}, {0, 0, 0});
        o->GetComponent<MeshRenderer>()->sortingOrder = order;
        return o;
    };
    // Created in the reverse of the expected order: 2, then 1, then the opaque cube. A frame that
    // merely kept creation order would fail.
    glass(0.5f, 2);
    glass(0.4f, 1);
    scene.Shape(Primitive::Cube, kSand, {0, 0, 0});
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.world.size(), 3u);
    // The alpha doubles as a name tag: 1.0 is the cube, 0.4 the quad with order 1, 0.5 the quad
    // with order 2.
    EXPECT_EQ(frame.world[0].colour.a, 1.0f);
    EXPECT_EQ(frame.world[1].colour.a, 0.4f);
    EXPECT_EQ(frame.world[2].colour.a, 0.5f);
}

// The scene has a camera component, but on an object that was never made the main camera. Neither
// its position nor its sand background may leak into the frame, which falls back to a default
// Camera and opaque black.
TEST_F(SceneFrame, NoMainCameraLeavesTheDefaultCameraAndABlackBackground) {
    GameObject* o = engine.CreateObject("untagged camera");
    o->AddComponent<SceneCamera>()->backgroundColor = kSand;
    o->transform().SetPosition({5, 5, -3});
    const RenderFrame frame = Build();
    EXPECT_EQ(frame.camera.position, Camera{}.position);
    EXPECT_EQ(frame.clearColour, glm::vec4(0, 0, 0, 1));
}

TEST_F(SceneFrame, UiImagesLandAtTheirTopDownCanvasRect) {
    // The table fills these fields by position, so their order matters. The first five go into the
    // element; the last two are the rect expected in the frame.
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 topLeft, drawSize;  // expected, top-down canvas units
    };
    // Second row traced: the anchor is the corner (1080, 1920), so the pivot lands at (1030, 1860)
    // with y up. The pivot is the element's own top-right corner, so its left edge is 1030 - 200 =
    // 830 and its top is 1920 - 1860 = 60. In the third row the anchors span the canvas and size
    // is added to that span: 1080 - 100 = 980 and 1920 - 100 = 1820.
    const Case cases[] = {
        // Bottom-left corner: y-up (100, 200) 300 x 400 has its top edge at 1920 - 600.
        {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 400}, {100, 1320}, {300, 400}},
        // Top-right corner, 50 in from the right and 60 down from the top.
        {{1, 1}, {1, 1}, {1, 1}, {-50, -60}, {200, 100}, {830, 60}, {200, 100}},
        // Stretched over the canvas, 50 in on every side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {50, 50}, {980, 1820}},
    };
    GameObject* canvas = scene.Canvas();
    for (const Case& c : cases) {
        GameObject* o =
            scene.Element(canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        o->AddComponent<UIImage>()->color = kSand;
    }
    const RenderFrame frame = Build();
    // Siblings are drawn in the order they were added, which lets draw i be matched with case i
    // below.
    ASSERT_EQ(frame.canvas.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CanvasDraw& d = frame.canvas[i];
        EXPECT_EQ(d.position, cases[i].topLeft) << "case " << i;
        EXPECT_EQ(d.size, cases[i].drawSize) << "case " << i;
        EXPECT_EQ(d.colour, kSand.vec4());
        EXPECT_EQ(d.image, nullptr) << "a plain image is a solid rect";
    }
}

TEST_F(SceneFrame, CanvasFollowsTheTreeFillPressedTintScaleAndRotation) {
    GameObject* canvas = scene.Canvas();
    GameObject* panel = scene.Box(canvas, 0, 0, 1080, 1920);
    panel->AddComponent<UIImage>()->color = Color::Black();
    GameObject* bar = scene.Box(panel, 100, 100, 400, 50);
    auto* barImage = bar->AddComponent<UIImage>();
    // A quarter-filled bar keeps its full rect; the fill travels to the frame as its own value and
    // is not baked into the size.
    barImage->fillAmount = 0.25f;
    // The pivot is the element's centre, placed at the middle of the canvas, so scale and rotation
    // both leave that point where it is.
    GameObject* button = scene.Element(panel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {540, 960}, {200, 100});
    button->AddComponent<UIImage>()->color = Color::White();
    auto* b = button->AddComponent<Button>();
    b->pressed = true;
    // The tint multiplies the image's colour: white times 0.5 gives the mid grey expected below,
    // with alpha still 1.
    b->pressedTint = {0.5f, 0.5f, 0.5f, 1};
    button->transform().SetLocalScale({2, 2, 1});
    button->transform().SetLocalEulerAngles({0, 0, 30});
    // Two elements that must add nothing, one through its disabled image and one through its
    // inactive object. They come after the button, so if either were drawn the indices used below
    // would still hold and the size check would catch it.
    scene.Box(panel, 0, 0, 10, 10)->AddComponent<UIImage>()->SetEnabled(false);
    GameObject* gone = scene.Box(panel, 0, 0, 10, 10);
    gone->AddComponent<UIImage>();
    gone->SetActive(false);

    const RenderFrame frame = Build();
    ASSERT_EQ(frame.canvas.size(), 3u) << "disabled images and inactive elements draw nothing";
    EXPECT_EQ(frame.canvas[0].colour, Color::Black().vec4()) << "a parent before its children";
    EXPECT_EQ(frame.canvas[1].fill, 0.25f);
    const CanvasDraw& pressed = frame.canvas[2];
    EXPECT_EQ(pressed.colour, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(pressed.size, glm::vec2(400, 200)) << "scaled about its pivot";
    // The 200 x 100 button at scale 2 is 400 x 200 around (540, 960), so its corner is (540 - 200,
    // 960 - 100). This is the corner before rotation; the 30 degrees are passed on separately, to
    // be applied about the pivot.
    EXPECT_EQ(pressed.position, glm::vec2(340, 860));
    EXPECT_NEAR(pressed.rotationDegrees, 30, 1e-3);
    EXPECT_EQ(pressed.pivot, glm::vec2(0.5f, 0.5f));

    // Clearing the flag alone brings white back, so the tint is worked out at each build and never
    // written into the image's colour.
    b->pressed = false;
    EXPECT_EQ(Build().canvas[2].colour, glm::vec4(1));
}

// A raised button: a soft shadow and a darker lip under its face, a gloss on the face; held down it
// sinks onto its lip over a short press, its label with it, and rises again after; the shadow and
// lip stay. A raised image that is no button has no gloss.
TEST_F(SceneFrame, ARaisedButtonStandsOnItsLipAndSinksWhilePressed) {
    // The result is dropped: the call is here so the engine has its UiEvents service before the
    // ticks below send pointer events.
    engine.Service<UiEvents>();
    GameObject* canvas = scene.Canvas();
    GameObject* button = scene.Box(canvas, 100, 100, 400, 200);
    auto* face = button->AddComponent<UIImage>();
    face->color = {0.2f, 0.6f, 1.0f, 1};
    face->cornerRadius = 40;
    face->shadow = 10;
    auto* b = button->AddComponent<Button>();
    GameObject* label = scene.Box(button, 0, 0, 100, 50);
    label->AddComponent<UIImage>();
    GameObject* plate = scene.Box(canvas, 600, 600, 300, 100);
    auto* raised = plate->AddComponent<UIImage>();
    raised->cornerRadius = 30;
    raised->shadow = 8;

    // The face's top edge, top-down: the screen is one canvas unit per pixel.
    const float faceTop = 1920 - 100 - 200;
    // The button's box starts 100 above the bottom and is 200 high, so faceTop is 1920 - 300 =
    // 1620. The indices used from here on follow the draw order: 0 shadow, 1 lip, 2 face, 3 gloss,
    // 4 label, then the plate's three.
    RenderFrame frame = Build();
    ASSERT_EQ(frame.canvas.size(), 8u) << "shadow, lip, face, gloss, label; shadow, lip, plate";
    EXPECT_EQ(frame.canvas[0].position.y, faceTop + 16) << "the soft shadow, deeper";
    EXPECT_EQ(frame.canvas[0].colour.r, 0.0f);
    EXPECT_EQ(frame.canvas[1].position.y, faceTop + 10) << "the lip";
    // The face's blue is 1.0, so 0.62 shows directly how much darker the lip is.
    EXPECT_NEAR(frame.canvas[1].colour.b, 0.62f, 1e-6);
    EXPECT_EQ(frame.canvas[2].position.y, faceTop);
    EXPECT_EQ(frame.canvas[2].colour, face->color.vec4());
    EXPECT_LT(frame.canvas[3].size.y, 200.0f) << "the gloss covers the upper part";
    // The face's red is only 0.2, so a full red here shows that the gloss has its own colour and
    // not the face's.
    EXPECT_EQ(frame.canvas[3].colour.r, 1.0f);
    // Kept from the resting frame, so the pressed label can be checked by how far it moved.
    const float labelTop = frame.canvas[4].position.y;

    // Runs one engine step of 1/60 s with the given pointer events. The input source lives on this
    // lambda's stack, so it must be detached before the lambda returns or the engine would keep a
    // dangling pointer.
    auto tick = [&](std::vector<PointerEvent> events) {
        struct Once final : InputSource {
            std::vector<PointerEvent> events;
            // Hands over its events once and then clears them, so a second Poll could not repeat a
            // press.
            void Poll(InputState& s) override {
                s.screenSize = kCanvasScreen;
                for (auto& e : events) s.Apply(e);
                events.clear();
            }
        } source;
        source.events = std::move(events);
        engine.SetInputSource(&source);
        engine.Tick(1.0f / 60);
        engine.SetInputSource(nullptr);
        engine.input().screenSize = kCanvasScreen;
    };
    int pressSounds = 0;
    // The callback is static and captures a local by reference, so it must be cleared before the
    // test ends. The checks up to that point are EXPECTs; an ASSERT there could return early and
    // skip the reset.
    UiEvents::onButtonPress = [&] { ++pressSounds; };
    // The middle of the button in top-down pixels: x is 100 + 400 / 2 = 300, and y is 1920 - (100
    // + 200 / 2) = 1720.
    const glm::vec2 onIt{300, 1920 - 200};
    tick({{PointerEvent::Kind::Down, onIt}});
    EXPECT_EQ(pressSounds, 1);
    EXPECT_GT(b->pressAmount, 0.0f);
    EXPECT_LT(b->pressAmount, 1.0f) << "a short sink, not a jump";
    // No Up event has been sent, so the button stays held. Six ticks in all, a tenth of a second,
    // must be enough to reach exactly 1.
    for (int i = 0; i < 5; ++i) tick({});
    EXPECT_EQ(b->pressAmount, 1.0f);
    frame = Build();
    EXPECT_EQ(frame.canvas[1].position.y, faceTop + 10) << "the lip stays";
    // The face moves from 1620 to 1630, the height at which the lip rests, so the sink equals the
    // shadow value of 10.
    EXPECT_EQ(frame.canvas[2].position.y, faceTop + 10) << "the face sits on it";
    EXPECT_EQ(frame.canvas[4].position.y, labelTop + 10) << "and its label with it";

    tick({{PointerEvent::Kind::Up, onIt}});
    // The way back takes no longer than the way down: six ticks after the release the amount is
    // exactly 0 again.
    for (int i = 0; i < 5; ++i) tick({});
    EXPECT_EQ(b->pressAmount, 0.0f);
    EXPECT_EQ(Build().canvas[2].position.y, faceTop);
    UiEvents::onButtonPress = nullptr;
}

// Pictures are compared by pointer, not by content: equal pointers mean that one picture is
// shared, not that two equal ones were made.
TEST_F(SceneFrame, RoundedImagesShareOnePicturePerPixelSize) {
    GameObject* canvas = scene.Canvas();
    auto rounded = [&](float w, float h, int radius) {
        auto* image = scene.Box(canvas, 0, 0, w, h)->AddComponent<UIImage>();
        image->cornerRadius = radius;
        return image;
    };
    rounded(200, 100, 40);
    rounded(200, 100, 40);
    // Local scale plays no part in choosing the picture, so this half-size image still reuses the
    // one made for 200 x 100.
    rounded(200, 100, 40)->transform().SetLocalScale({0.5f, 0.5f, 1});  // stretched, not redrawn
    rounded(300, 100, 40);

    // At half a pixel per unit the 200 x 100 rect needs a 100 x 50 picture and its radius of 40
    // becomes 20 pixels. That leaves the middle of the top edge, x = 50, well clear of the rounded
    // corners.
    const RenderFrame frame = BuildRenderFrame(engine, {540, 960});  // half a pixel per unit
    ASSERT_EQ(frame.canvas.size(), 4u);
    const auto& picture = frame.canvas[0].image;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 100);
    EXPECT_EQ(picture->height, 50);
    EXPECT_EQ(picture->At(0, 0).a, 0) << "the corner is cut";
    EXPECT_EQ(picture->At(50, 25).a, 255);
    EXPECT_EQ(picture->At(50, 0).a, 255) << "the straight edge is whole";
    EXPECT_EQ(frame.canvas[1].image, picture);
    EXPECT_EQ(frame.canvas[2].image, picture);
    EXPECT_NE(frame.canvas[3].image, picture);
    // The first frame still holds its picture here, so a newly made one could not happen to have
    // the same address.
    EXPECT_EQ(BuildRenderFrame(engine, {540, 960}).canvas[0].image, picture)
        << "kept between frames";
}

TEST_F(SceneFrame, TextSitsInItsRectByItsAlignment) {
    if (!HaveFont()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    struct Case {
        TextAnchor anchor;
        int column, row;  // -1 left/lower, 0 centre, 1 right/upper
    };
    // Three of the possible anchors are enough: between them each column and each row comes up
    // once.
    const Case cases[] = {{TextAnchor::UpperLeft, -1, 1},
                          {TextAnchor::MiddleCenter, 0, 0},
                          {TextAnchor::LowerRight, 1, -1}};
    GameObject* canvas = scene.Canvas();
    const Rect box{100, 500, 800, 300};  // y-up
    for (const Case& c : cases) {
        auto* text = scene.Box(canvas, box.x, box.y, box.width, box.height)->AddComponent<Text>();
        text->text = "Level 4";
        text->fontSize = 60;
        text->alignment = c.anchor;
        text->color = kSand;
    }
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.canvas.size(), std::size(cases));
    // With a canvas 1920 high, the box from y 500 to 800 becomes top 1120 and bottom 1420,
    // measured downwards.
    const float top = kCanvasHeight - (box.y + box.height), bottom = kCanvasHeight - box.y;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const CanvasDraw& d = frame.canvas[i];
        ASSERT_NE(d.image, nullptr);
        EXPECT_EQ(d.size, glm::vec2(d.image->width, d.image->height)) << "one pixel per unit";
        // One line at font size 60 is expected to be between 60 and 90 high. The width must stay
        // below the box's, or left, centre and right would all give the same place.
        EXPECT_GT(d.size.y, 60);
        EXPECT_LT(d.size.y, 90);
        EXPECT_LT(d.size.x, box.width);
        EXPECT_EQ(d.colour, kSand.vec4());
        const float left = d.position.x, right = d.position.x + d.size.x;
        const float dTop = d.position.y, dBottom = d.position.y + d.size.y;
        switch (cases[i].column) {
            case -1:
                EXPECT_FLOAT_EQ(left, box.x) << i;
                break;
            case 0:
                // Centred means equal gaps on both sides, so the test does not need to know how
                // wide the font makes the text.
                EXPECT_FLOAT_EQ(left - box.x, box.x + box.width - right) << i;
                break;
            case 1:
                EXPECT_FLOAT_EQ(right, box.x + box.width) << i;
                break;
        }
        switch (cases[i].row) {
            case 1:
                EXPECT_FLOAT_EQ(dTop, top) << i;
                break;
            case 0:
                EXPECT_FLOAT_EQ(dTop - top, bottom - dBottom) << i;
                break;
            case -1:
                EXPECT_FLOAT_EQ(dBottom, bottom) << i;
                break;
        }
    }

    // Too long for its box: wrapped at the box's width.
    auto* wrapped = scene.Box(canvas, 0, 0, 300, 400)->AddComponent<Text>();
    wrapped->text = "Tap and drag to dig the sand";
    wrapped->fontSize = 60;
    // The wrapped text was added last, so its draw is the last one. One line measured under 90
    // above, so two would stay under 180; more than that takes at least three lines.
    const CanvasDraw d = Build().canvas.back();
    EXPECT_LE(d.size.x, 300);
    EXPECT_GT(d.size.y, 3 * 60);
}

TEST_F(SceneFrame, WorldTextIsAQuadCentredOnItsObjectOneLineHighPerCharacterSize) {
    if (!HaveFont()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    scene.Camera();
    GameObject* o = engine.CreateObject("goal text");
    o->transform().SetPosition({1, -3, 0});
    o->transform().SetLocalScale({2, 2, 2});
    auto* t = o->AddComponent<TextMesh>();
    t->text = "12";
    t->characterSize = 0.5f;
    t->color = kSand;
    RenderFrame frame = Build();
    ASSERT_EQ(frame.world.size(), 1u);
    const WorldDraw one = frame.world[0];
    // Column 3 of the model matrix is the translation; the length of column 1 is the quad's height
    // in the world.
    EXPECT_EQ(glm::vec3(one.model[3]), glm::vec3(1, -3, 0));
    EXPECT_NEAR(glm::length(glm::vec3(one.model[1])), 1.0f, 1e-5) << "0.5 per line, scale 2";
    ASSERT_NE(one.texture, nullptr);
    EXPECT_FALSE(one.texture->IsEmpty());
    EXPECT_EQ(one.colour, kSand.vec4());
    EXPECT_FALSE(one.lit);

    t->text = "12\n34";
    frame = Build();
    ASSERT_EQ(frame.world.size(), 1u);
    // The height covers the whole text, so a second line doubles it: 2 lines x 0.5 x scale 2 = 2.
    EXPECT_NEAR(glm::length(glm::vec3(frame.world[0].model[1])), 2.0f, 1e-5);

    o->transform().SetPosition({0, 0, -20});  // behind the camera
    EXPECT_TRUE(Build().world.empty());
}

TEST_F(SceneFrame, ParticlesDrawOneSmallFadingShapeEach) {
    scene.Camera();
    GameObject* o = engine.CreateObject("confetti");
    auto* p = o->AddComponent<ParticleSystem>();
    p->burstCount = 5;
    p->size = 0.2f;
    p->shape = ParticleShape::Cube;
    p->Play();
    // Stepping to half the duration puts the particles at half their life, where alpha should be
    // 0.5. The size does not fade with it and stays 0.2.
    p->Simulate(p->duration / 2);
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.world.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const WorldDraw& d = frame.world[i];
        // Draws come in the same order as the particle list, so index i refers to the same
        // particle in both.
        EXPECT_EQ(glm::vec3(d.model[3]), p->particles()[i].position);
        EXPECT_NEAR(glm::length(glm::vec3(d.model[0])), 0.2f, 1e-5);
        EXPECT_NEAR(d.colour.a, 0.5f, 1e-5) << "half-way through its life";
        EXPECT_TRUE(d.lit) << "cubes are lit";
    }
}

// Overlay confetti must come after the scene's canvas draws, so it shows above a panel's dim
// layer, at the place and size a world draw would have on screen; and before those of a canvas
// sorted above (an ad is always on top).
TEST_F(SceneFrame, OverlayParticlesDrawOnTopOfTheCanvasWhereTheWorldShowsThemAndUnderAnAd) {
    scene.Camera();
    // The ad canvas is created before the scene's own, so creation order would draw it first. Its
    // sorting order of 100 has to move it to the end.
    GameObject* adLayer = scene.Canvas();
    adLayer->GetComponent<Canvas>()->sortingOrder = 100;
    scene.Box(adLayer, 0, 0, 1080, 170)->AddComponent<UIImage>()->color = Color::White();
    scene.Box(scene.Canvas(), 0, 0, 1080, 1920)->AddComponent<UIImage>()->color = kSand;
    GameObject* o = engine.CreateObject("confetti");
    o->transform().SetPosition({1, 2, 0});
    auto* p = o->AddComponent<ParticleSystem>();
    p->burstCount = 3;
    p->size = 0.5f;
    p->overlay = true;
    p->Play();
    const RenderFrame frame = Build();
    EXPECT_TRUE(frame.world.empty()) << "not drawn in the world as well";
    ASSERT_EQ(frame.canvas.size(), 5u);
    EXPECT_EQ(frame.canvas[0].colour, kSand.vec4()) << "the scene's canvas first";
    EXPECT_EQ(frame.canvas[4].colour, Color::White().vec4())
        << "the ad layer last, over the confetti";
    const Camera camera = SceneCamera::main()->view();  // one canvas unit per pixel here
    const glm::vec2 screen(kCanvasScreen);
    // Pixels covered by one world unit at z = 0, the depth the emitter stands at. A particle of
    // size 0.5 should then be half of this wide.
    const float unitPx = glm::distance(glm::vec2(WorldToScreen(camera, screen, {0, 0, 0})),
                                       glm::vec2(WorldToScreen(camera, screen, {1, 0, 0})));
    for (size_t i = 1; i < 4; ++i) {  // the confetti between
        const CanvasDraw& d = frame.canvas[i];
        const glm::vec2 at(WorldToScreen(camera, screen, p->particles()[i - 1].position));
        // A canvas draw is placed by its top-left corner, so half its size is added to compare
        // centres, with half a pixel of leeway.
        EXPECT_NEAR(d.position.x + d.size.x / 2, at.x, 0.5f);
        EXPECT_NEAR(d.position.y + d.size.y / 2, at.y, 0.5f);
        EXPECT_NEAR(d.size.x, 0.5f * unitPx, 0.5f);
    }
}

}  // namespace
}  // namespace dd
