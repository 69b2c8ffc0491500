// digdrop-scenedemo: a small scene built in code (sand, balls, the goal container with its number
// and confetti, a result panel shown by its animator), stepped for a while and drawn through the
// scene renderer, to look at presentation without the game.
//
//   digdrop-scenedemo [FILE.png] [--size WxH] [--seconds S]   render offscreen after S seconds of
//                                                            game time (default 0.5) and write
//                                                            FILE.png (default scenedemo.png)
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/anim/animator.h"
#include "platform/app/screenshot.h"
#include "platform/app/sdl_window.h"
#include "platform/core/engine.h"
#include "platform/present/scene_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace {

using namespace dd;

// Builds a small scene from real engine objects and components, runs it for a chosen stretch of
// game time and saves one picture of it. Helpers create the world shapes, the interface elements
// and their labels; the scene builder places them and sets the animator's parameters, but nothing
// moves until the main function ticks the engine. After the ticks the scene is turned into a
// RenderFrame, drawn and written to a file. The window and renderer are created before the engine
// and outlive it.
GameObject* Shape(Engine& e, Primitive kind, Color colour, bool lit, glm::vec3 at,
                  glm::vec3 scale) {
    GameObject* o = e.CreateObject("shape");
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->mesh = MakePrimitive(kind);
    // A new material for each shape, so changing the colour of one leaves the others alone.
    auto material = std::make_shared<Material>();
    material->color = colour;
    material->lit = lit;
    o->AddComponent<MeshRenderer>()->sharedMaterial = material;
    return o;
}

// Makes an interface element under the given parent. Both anchors get the same point, so the size
// is given outright instead of following the parent's. For example, anchor {0.5, 1} with position
// {0, -90} and height 180 describes a bar whose top meets the parent's top edge.
GameObject* Element(Engine& e, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
    GameObject* o = e.CreateObject("element", &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    o->transform().SetLocalPosition({position, 0});
    return o;
}

// Adds bold text to an existing element. Callers that need text over an image give it a child
// element of its own, so it moves along with the parent.
Text* Label(GameObject* o, const std::string& text, int size, Color colour = Color::White()) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->color = colour;
    return t;
}

void BuildScene(Engine& e) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // The camera sits on the negative z side, so a smaller z is nearer to the viewer: balls at
    // -0.3, sand faces at 0, the slabs' bodies behind them.
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<SceneCamera>()->backgroundColor = Color::Hex(0x8EC8F2);

    const Color sand = Color::Hex(0xE8C27A);
    // With unit primitives the slabs end at x = -0.7 and 0.7, leaving a gap 1.4 wide for the
    // balls.
    for (float x : {-2.2f, 2.2f}) {
        Shape(e, Primitive::Quad, sand, false, {x, 0.5f, 0}, {3, 7, 1});
        Shape(e, Primitive::Cube, Color::Hex(0xC9A263), true, {x, 0.5f, 0.3f}, {3, 7, 0.6f});
    }
    const Color balls[] = {Color::Hex(0xF2404F), Color::Hex(0x3BCE6B), Color::Hex(0x3F8CFF)};
    // The remainder picks both colour and column, so each colour keeps to one x of -0.4, 0 or 0.4
    // while y drops by 0.5 a ball, from 1.5 to -1.
    for (int i = 0; i < 6; ++i)
        Shape(e, Primitive::Sphere, balls[i % 3], true,
              {-0.4f + 0.4f * (i % 3), 1.5f - 0.5f * i, -0.3f}, glm::vec3(0.35f));

    GameObject* box =
        Shape(e, Primitive::Cube, Color::Hex(0x6A4FB3), true, {0, -4, 0}, {2.6f, 1, 1});
    GameObject* number = e.CreateObject("number");
    // The box is 1 deep around z = 0, so its front is at -0.5 and the number floats 0.1 before it.
    // The number is no child of the box, which keeps the box's 2.6 by 1 stretch off the digits.
    number->transform().SetPosition({0, -4, -0.6f});
    auto* text = number->AddComponent<TextMesh>();
    text->text = "7";
    text->characterSize = 0.8f;
    auto* confetti = box->AddComponent<ParticleSystem>();
    confetti->shape = ParticleShape::Quad;
    confetti->Play();

    GameObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* top = Element(e, canvas, {0.5f, 1}, {0, -90}, {1080, 180});
    top->AddComponent<UIImage>()->color = Color{0, 0, 0, 0.35f};
    Label(Element(e, top, {0.5f, 0.5f}, {-300, 0}, {400, 120}), "LEVEL 3", 64);
    Label(Element(e, top, {0.5f, 0.5f}, {300, 0}, {400, 120}), "1250$", 64, Color::Hex(0xFFD23F));
    GameObject* track = Element(e, canvas, {0.5f, 0}, {0, 120}, {800, 48});
    auto* trackImage = track->AddComponent<UIImage>();
    trackImage->color = Color{1, 1, 1, 0.5f};
    trackImage->cornerRadius = 24;
    // Same size as the track and centred in it, so a full bar would cover the track exactly.
    GameObject* bar = Element(e, track, {0.5f, 0.5f}, {0, 0}, {800, 48});
    auto* barImage = bar->AddComponent<UIImage>();
    barImage->color = Color::Hex(0x3BCE6B);
    barImage->cornerRadius = 24;

    // Starts well below its resting place: centred 1400 under the anchor and 700 high, its top
    // edge is still 1050 below. The slide rule further down brings it to the middle.
    GameObject* panel = Element(e, canvas, {0.5f, 0.5f}, {0, -1400}, {820, 700});
    auto* panelImage = panel->AddComponent<UIImage>();
    panelImage->color = Color{0.1f, 0.1f, 0.2f, 0.85f};
    panelImage->cornerRadius = 60;
    Label(Element(e, panel, {0.5f, 1}, {0, -150}, {760, 160}), "Level 3 completed!", 72);
    Label(Element(e, panel, {0.5f, 0.5f}, {0, 0}, {760, 120}), "+9", 96, Color::Hex(0xFFD23F));
    GameObject* next = Element(e, panel, {0.5f, 0}, {0, 140}, {420, 150});
    auto* nextImage = next->AddComponent<UIImage>();
    nextImage->color = Color::Hex(0x3BCE6B);
    nextImage->cornerRadius = 75;
    next->AddComponent<Button>();
    Label(Element(e, next, {0.5f, 0.5f}, {0, 0}, {420, 150}), "NEXT", 72);

    // The result panel slides up when "Win" turns true; the bar follows "CompleteLevel".
    auto* anim = canvas->AddComponent<Animator>();
    AnimatorRule slide;
    slide.parameter = "Win";
    slide.target = panel;
    slide.action = AnimatorRule::Action::MoveTo;
    slide.value = glm::vec3(0, 0, 0);
    // Shorter than the default 0.5 s of game time, so the default picture shows the panel at rest;
    // a smaller --seconds value catches it on its way.
    slide.time = 0.4f;
    AnimatorRule fill;
    fill.parameter = "CompleteLevel";
    // A float rule takes its amount from the parameter itself, so no value is set here; the 0.7
    // below is what fills the bar.
    fill.kind = AnimatorRule::Kind::Float;
    fill.target = bar;
    fill.action = AnimatorRule::Action::Fill;
    // The rules are copied into the animator, so later changes to the two local variables would
    // have no effect on it.
    anim->rules = {slide, fill};
    anim->SetBool("Win", true);
    anim->SetFloat("CompleteLevel", 0.7f);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "scenedemo.png";
    float seconds = 0.5f;
    WindowDef def;
    def.offscreen = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &def.size.x, &def.size.y) != 2) {
                std::fprintf(stderr, "--size wants WxH, e.g. 540x960\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            // Text that isn't a number reads as 0, and then no tick runs and the scene is drawn
            // just as it was built.
            seconds = std::strtof(argv[++i], nullptr);
        } else {
            out = argv[i];
        }
    }
    auto window = SdlWindow::Create(def);
    if (!window) return 1;
    auto renderer = GlRenderer::Create(SdlWindow::GlLoader());
    if (!renderer) return 1;
    // Declared outside the block because the result is still needed for the message and exit code
    // once the engine is gone.
    bool ok = false;
    {
        // The inner block ends the engine, with all its objects, before the renderer is released.
        Engine engine;
        BuildScene(engine);
        // Fixed steps instead of the real clock, so the picture doesn't depend on how fast the
        // machine is; 0.5 s comes to about 30 ticks.
        for (float t = 0; t < seconds; t += 1.0f / 60) engine.Tick(1.0f / 60);
        // The frame is built and drawn for the same drawable size, so the layout matches the
        // picture that is saved.
        renderer->Draw(BuildRenderFrame(engine, window->DrawableSize()), window->DrawableSize());
        ok = SaveScreenshot(*renderer, window->DrawableSize(), out);
    }
    if (ok) std::printf("wrote %s\n", out.c_str());
    renderer.reset();
    return ok ? 0 : 1;
}
