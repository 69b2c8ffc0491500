// digdrop-renderdemo: draws a sample frame (sand, walls, balls of every primitive, canvas bar and
// text) to look at the renderer without the game.
//
//   digdrop-renderdemo [FILE.png] [--size WxH]   render offscreen and write FILE.png
//                                                (default renderdemo.png)
//   digdrop-renderdemo --window                  show it in a window until closed or Escape
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/app/screenshot.h"
#include "platform/app/sdl_window.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/primitives.h"
#include "platform/ui/text_raster.h"

namespace {

using namespace dd;

// Builds a fixed sample picture by hand as a RenderFrame and hands it straight to the GL renderer,
// with no engine or scene in between. Small helpers turn a mesh, a placement and a colour into a
// world draw; the frame builder collects those and then the canvas rectangles and text. The main
// function parses the arguments, opens the window, creates the renderer on it, and either draws
// once and saves a picture or redraws until the user leaves. Both ways use the same frame builder,
// so they show the same content.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale, float spinDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(spinDegrees), glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
    // Each glm call multiplies on the right, so a vertex is scaled first, then spun about the
    // tilted axis, then moved. Scaling last in the code keeps the stretch along the mesh's own
    // axes.
    return glm::scale(m, scale);
}

// The mesh is shared, not copied, so many draws can point at one primitive with their own matrix
// and colour.
WorldDraw Solid(std::shared_ptr<const Mesh> mesh, glm::mat4 model, glm::vec4 colour, bool lit) {
    WorldDraw draw;
    draw.mesh = std::move(mesh);
    draw.model = model;
    draw.colour = colour;
    draw.lit = lit;
    return draw;
}

RenderFrame SampleFrame(TextRasterizer& text) {
    // Static, so these three meshes are made on the first call and reused when the window loop
    // asks for a new frame each time round.
    static const auto quad = MakePrimitive(Primitive::Quad);
    static const auto cube = MakePrimitive(Primitive::Cube);
    static const auto sphere = MakePrimitive(Primitive::Sphere);
    RenderFrame frame;
    frame.clearColour = {0.55f, 0.78f, 0.95f, 1.0f};

    const glm::vec4 sand{0.93f, 0.76f, 0.45f, 1.0f};
    // Two slabs of sand with a tunnel between them; the walls give each slab its depth.
    for (float x : {-3.0f, 3.0f}) {
        // With a primitive one unit wide, the slabs cover x from -5 to -1 and from 1 to 5, which
        // leaves a tunnel 2 wide for the shapes.
        frame.world.push_back(
            Solid(quad, Place({x, -1.0f, 0.0f}, {4.0f, 8.0f, 1.0f}), sand, false));
        frame.world.push_back(
            Solid(cube, Place({x, -1.0f, 0.25f}, {4.0f, 8.0f, 0.5f}), sand * 0.9f, true));
    }
    const glm::vec4 colours[] = {{0.95f, 0.25f, 0.3f, 1},  {0.2f, 0.7f, 0.35f, 1},
                                 {0.25f, 0.45f, 0.95f, 1}, {0.95f, 0.8f, 0.2f, 1},
                                 {0.7f, 0.35f, 0.9f, 1},   {0.95f, 0.55f, 0.15f, 1}};
    const Primitive shapes[] = {Primitive::Sphere,  Primitive::Cone,  Primitive::Cube,
                                Primitive::Diamond, Primitive::Donut, Primitive::Sphere};
    // The literal 6 must match the length of both arrays above. Shapes alternate between x = -0.5
    // and 0.5 while y falls by 1.1 a step, from 2.5 to -3, and each is turned 25 degrees further
    // than the last.
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 at(-0.5f + 1.0f * (i % 2), 2.5f - 1.1f * i, -0.4f);
        frame.world.push_back(Solid(MakePrimitive(shapes[i]), Place(at, glm::vec3(0.8f), 25.0f * i),
                                    colours[i], true));
    }
    // An inactive ball, drawn grey.
    frame.world.push_back(
        Solid(sphere, Place({-3.0f, 3.5f, -0.4f}, glm::vec3(0.8f)), {0.6f, 0.6f, 0.62f, 1}, true));

    CanvasDraw topBar;
    topBar.size = {1080, 160};
    topBar.colour = {0, 0, 0, 0.35f};
    frame.canvas.push_back(topBar);
    TextStyle style;
    style.pixelSize = 64;
    style.bold = true;
    const auto coins = text.Render("LEVEL 3     1250", style);
    CanvasDraw label;
    label.image = coins;
    label.position = {60, 40};
    // Taking the size from the rendered image gives one canvas unit per text pixel, so the label
    // keeps its proportions whatever the string.
    label.size = {float(coins->width), float(coins->height)};
    frame.canvas.push_back(label);
    CanvasDraw track;
    track.position = {140, 1760};
    track.size = {800, 48};
    track.colour = {1, 1, 1, 0.5f};
    frame.canvas.push_back(track);
    // Copied from the track so that both share one rectangle; only the colour and the fill differ.
    CanvasDraw bar = track;
    bar.colour = {0.3f, 0.85f, 0.4f, 1};
    bar.fill = 0.62f;
    frame.canvas.push_back(bar);
    CanvasDraw badge;
    badge.position = {900, 1500};
    badge.size = {120, 120};
    badge.rotationDegrees = 30.0f;
    badge.colour = {1.0f, 0.85f, 0.2f, 1};
    frame.canvas.push_back(badge);
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "renderdemo.png";
    WindowDef def;
    def.offscreen = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            def.offscreen = false;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            // The increment steps over the value so it isn't read again as a file name. Both
            // numbers must be read: "540x960" gives 2, while "540" gives 1 and ends with exit code
            // 2.
            if (std::sscanf(argv[++i], "%dx%d", &def.size.x, &def.size.y) != 2) {
                std::fprintf(stderr, "--size wants WxH, e.g. 540x960\n");
                return 2;
            }
        } else {
            out = argv[i];
        }
    }
    auto window = SdlWindow::Create(def);
    if (!window) return 1;
    // Loading GL functions needs the context that comes with the window, so the window is created
    // first.
    auto renderer = GlRenderer::Create(SdlWindow::GlLoader());
    if (!renderer) return 1;
    std::printf("%s\n", renderer->Description().c_str());
    TextRasterizer text;
    if (def.offscreen) {
        renderer->Draw(SampleFrame(text), window->DrawableSize());
        const bool ok = SaveScreenshot(*renderer, window->DrawableSize(), out);
        if (ok) std::printf("wrote %s\n", out.c_str());
        // Let go of the renderer while the window and its GL context still exist.
        renderer.reset();
        return ok ? 0 : 1;
    }
    for (;;) {
        const WindowEvents events = window->PollEvents();
        if (events.quitRequested || events.backPressed) break;
        // The size is asked for on every pass, so the drawing follows a resized window.
        renderer->Draw(SampleFrame(text), window->DrawableSize());
        window->SwapBuffers();
    }
    renderer.reset();
    return 0;
}
