#pragma once
// The OpenGL backend: draws a RenderFrame into the current context's default framebuffer.
//
// Supports: OpenGL 3.3 core, using only what GLES 3.0 also has (no fixed function); a desktop
// window and the offscreen (EGL, Mesa llvmpipe) context alike. World draws are depth tested,
// back faces culled unless two-sided (fronts are clockwise as seen), lit by one directional light
// plus ambient when `lit`; canvas draws are alpha blended on top (see render_frame.h).
//
// GPU copies: each Mesh and Image gets one GPU copy, keyed by the object's identity. It is
// uploaded on first use and again only when the object's `revision` changed; it is freed at the
// end of the first Draw after the last shared_ptr to the object died. Malformed data (an index
// out of range, a pixel buffer of the wrong size) is skipped with one log line per revision.
//
// Threads and context: every call, the destructor included, needs the GL context the renderer
// was created with to be current on the calling thread. Destroy the renderer before the context.
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/render/image.h"
#include "platform/render/render_frame.h"

namespace dd {

// Looks up a GL entry point by name ("glClear"); SdlWindow::GlLoader() gives one.
using GlProcLoader = void* (*)(const char* name);

struct GlRendererStats {
    std::uint64_t meshUploads = 0;     // since creation
    std::uint64_t textureUploads = 0;  // since creation
    int drawCalls = 0;                 // in the last Draw
    int skippedDraws = 0;              // in the last Draw: no mesh, malformed data, empty image
    std::size_t cachedMeshes = 0;      // GPU copies alive after the last Draw
    std::size_t cachedTextures = 0;    // the same for images (the built-in white one not counted)
};

class GlRenderer {
public:
    // Loads the GL functions through `loader` and builds the shaders. Returns nullptr, after one
    // log line saying why (a missing function, a shader error), when the context cannot serve.
    static std::unique_ptr<GlRenderer> Create(GlProcLoader loader);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Clears and draws the frame over the whole default framebuffer of `drawableSize` pixels
    // (SdlWindow::DrawableSize()); the camera's aspect comes from this size. The frame is only
    // read during the call.
    void Draw(const RenderFrame& frame, glm::ivec2 drawableSize);

    // The pixels of the frame just drawn, top row first. Call after Draw and before the buffers
    // are swapped (after a swap the back buffer's content is undefined).
    Image ReadPixels(glm::ivec2 drawableSize);

    const GlRendererStats& Stats() const;
    // "<GL_VERSION> | <GL_RENDERER>", e.g. "4.5 (Core Profile) Mesa 22.3.6 | llvmpipe (...)".
    const std::string& Description() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd
