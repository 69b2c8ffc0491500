/*
 * Turns a RenderFrame into GL calls in two passes over one cleared framebuffer: depth-tested world
 * meshes first, then canvas quads in list order on top. Create loads the GL functions and builds
 * what the canvas pass needs, while programs for world draws are compiled from inside the draw
 * loop. Both passes fetch textures through the same cache, count into the same stats and rely on
 * Draw having set blending and texture unit 0. Expired GPU copies are dropped only once both
 * passes are done.
 */
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_cache.h"
#include "platform/render/gl_program.h"

namespace dd {
namespace {

// Interleaved vertex as uploaded to the canvas buffer. Create describes this layout to GL by
// component count and offset, so changing a field means changing the matching attribute pointer
// there.
struct CanvasVertex {
    glm::vec2 position;  // clip space
    glm::vec2 uv;
    glm::vec4 colour;
};

// Uniform locations of one linked program. World() fills them by position, so the order of the
// fields here is the order of the lookups there.
struct WorldUniforms {
    GLint model, viewProjection, normalMatrix, colour, texture, lit, toLight, lightColour, ambient,
        grain, shine;
};

// One variant of the world program (gl_program.h), built when a draw first needs it: the menu
// draws no world, so a start compiles none. Index 4 * grain + 2 * lit + texture.
struct WorldProgram {
    GLuint program = 0;
    bool built = false;  // tried: 0 then means it does not compile (logged once)
    WorldUniforms uniforms{};
};
constexpr int kWorldVariants = 8;

// Packs the draw's features into an index that World() unpacks with the same bits. A grain of 0.3,
// lit, without a texture gives 4 + 2 + 0 = 6. Grain is clamped first, so a negative value picks
// the variant without grain.
int WorldVariant(const WorldDraw& draw) {
    return (std::clamp(draw.grain, 0.0f, 1.0f) > 0.0f ? 4 : 0) + (draw.lit ? 2 : 0) +
           (draw.texture ? 1 : 0);
}

}  // namespace

struct GlRenderer::Impl {
    gl::Api gl;
    std::string description;
    std::string header;  // gl::ShaderHeader
    WorldProgram world[kWorldVariants];
    GLuint canvasProgram = 0;
    GLuint canvasVertexArray = 0;
    GLuint canvasBuffer = 0;
    GLuint whiteTexture = 0;
    std::unique_ptr<gl::MeshCache> meshes;
    std::unique_ptr<gl::TextureCache> textures;
    GlRendererStats stats;
    std::vector<CanvasVertex> canvasVertices;  // kept between frames to reuse the allocation

    // Also runs when Create gives up early with a partly filled Impl. Names still 0 are skipped,
    // so after a failed Load no GL function is called from here.
    ~Impl() {
        meshes.reset();
        textures.reset();
        if (whiteTexture != 0) gl.DeleteTextures(1, &whiteTexture);
        if (canvasBuffer != 0) gl.DeleteBuffers(1, &canvasBuffer);
        if (canvasVertexArray != 0) gl.DeleteVertexArrays(1, &canvasVertexArray);
        for (const WorldProgram& w : world)
            if (w.program != 0) gl.DeleteProgram(w.program);
        if (canvasProgram != 0) gl.DeleteProgram(canvasProgram);
    }

    // The texture to bind for an optional image: white when there is none, 0 when the image
    // cannot be shown (then the draw is skipped: a failed text renders nothing).
    GLuint TextureFor(const std::shared_ptr<const Image>& image) {
        if (!image) return whiteTexture;
        return textures->Get(image, stats.textureUploads);
    }

    const WorldProgram& World(int variant);
    void DrawWorld(const RenderFrame& frame, float aspect);
    void DrawCanvas(const RenderFrame& frame, glm::ivec2 size);
    void AppendCanvasQuad(const CanvasDraw& draw, const CanvasFit& fit, glm::vec2 size);
};

// Loading comes first because every later step calls through the function table. A canvas program
// that fails to build ends creation, whereas a world variant that fails later only costs the draws
// that need it.
std::unique_ptr<GlRenderer> GlRenderer::Create(GlProcLoader loader) {
    auto impl = std::make_unique<Impl>();
    std::string missing;
    if (!impl->gl.Load(loader, missing)) {
        log::Error("RENDER: the GL context lacks ", missing, "; nothing will be drawn");
        return nullptr;
    }
    gl::Api& gl = impl->gl;
    // glGetString may return null, which std::string must not be built from.
    auto text = [&](GLenum name) {
        const char* s = reinterpret_cast<const char*>(gl.GetString(name));
        return std::string(s != nullptr ? s : "?");
    };
    impl->description = text(GL_VERSION) + " | " + text(GL_RENDERER);

    const std::string header = gl::ShaderHeader(gl);
    impl->header = header;
    impl->canvasProgram =
        gl::BuildProgram(gl, header, gl::kCanvasVertex, gl::kCanvasFragment, "canvas");
    if (impl->canvasProgram == 0) return nullptr;
    // glUniform acts on the program in use, so it is bound for this one call. The value is kept by
    // the program, and the canvas pass never sets the sampler again.
    gl.UseProgram(impl->canvasProgram);
    gl.Uniform1i(gl.GetUniformLocation(impl->canvasProgram, "uTexture"), 0);
    gl.UseProgram(0);

    // The vertex array records each attribute's format together with the buffer bound at the time
    // of the pointer call. DrawCanvas can therefore refill the same buffer every frame without
    // describing the layout again.
    gl.GenVertexArrays(1, &impl->canvasVertexArray);
    gl.GenBuffers(1, &impl->canvasBuffer);
    gl.BindVertexArray(impl->canvasVertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, impl->canvasBuffer);
    const GLsizei stride = sizeof(CanvasVertex);
    gl.EnableVertexAttribArray(gl::kPosition);
    gl.VertexAttribPointer(gl::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(CanvasVertex, position)));
    gl.EnableVertexAttribArray(gl::kUv);
    gl.VertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(CanvasVertex, uv)));
    gl.EnableVertexAttribArray(gl::kColour);
    gl.VertexAttribPointer(gl::kColour, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(CanvasVertex, colour)));
    gl.BindVertexArray(0);

    impl->whiteTexture = gl::CreateTexture(gl, Image::Filled(1, 1, Rgba8(255)));
    impl->meshes = std::make_unique<gl::MeshCache>(gl);
    impl->textures = std::make_unique<gl::TextureCache>(gl);
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

const GlRendererStats& GlRenderer::Stats() const {
    return impl_->stats;
}
const std::string& GlRenderer::Description() const {
    return impl_->description;
}

// Sets the state both passes share, runs them in their fixed order and then updates the cache
// figures. Only the two per-frame counters are reset; the upload counters keep growing.
void GlRenderer::Draw(const RenderFrame& frame, glm::ivec2 drawableSize) {
    Impl& r = *impl_;
    gl::Api& gl = r.gl;
    // A window reported as 0 pixels wide or high would otherwise divide by zero in the aspect
    // ratio and in the canvas mapping.
    const glm::ivec2 size = glm::max(drawableSize, glm::ivec2(1));
    r.stats.drawCalls = 0;
    r.stats.skippedDraws = 0;

    gl.Viewport(0, 0, size.x, size.y);
    gl.DepthMask(GL_TRUE);  // glClear leaves depth alone while writes are masked
    gl.ClearColor(frame.clearColour.r, frame.clearColour.g, frame.clearColour.b,
                  frame.clearColour.a);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that blending does not thin out the framebuffer's alpha. A
    // source alpha of 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with GL_SRC_ALPHA for both
    // it would be 0.75.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.ActiveTexture(GL_TEXTURE0);

    r.DrawWorld(frame, static_cast<float>(size.x) / static_cast<float>(size.y));
    r.DrawCanvas(frame, size);

    gl.BindVertexArray(0);
    gl.UseProgram(0);
    r.meshes->DropExpired();
    r.textures->DropExpired();
    // Read after the drop, so the sizes count only what survives this frame.
    r.stats.cachedMeshes = r.meshes->Size();
    r.stats.cachedTextures = r.textures->Size();
}

// Returns the variant's program, building it on the first request. Callers must check for program
// 0, which is what a failed build leaves.
const WorldProgram& GlRenderer::Impl::World(int variant) {
    WorldProgram& w = world[variant];
    if (w.built) return w;
    // Set before the build, so a variant that fails is not compiled again for each draw that asks
    // for it.
    w.built = true;
    // The defines go after the header because #version has to come first in a shader. Variant 5 is
    // 4 + 1: grain and texture on, lighting off.
    const GLuint p = gl::BuildProgram(
        gl, header + gl::WorldVariantDefines(variant & 4, variant & 2, variant & 1),
        gl::kWorldVertex, gl::kWorldFragment, "world");
    if (p == 0) return w;
    // A uniform a variant does without is -1, which GL ignores when set.
    w.program = p;
    w.uniforms = {
        gl.GetUniformLocation(p, "uModel"),        gl.GetUniformLocation(p, "uViewProjection"),
        gl.GetUniformLocation(p, "uNormalMatrix"), gl.GetUniformLocation(p, "uColour"),
        gl.GetUniformLocation(p, "uTexture"),      gl.GetUniformLocation(p, "uLit"),
        gl.GetUniformLocation(p, "uToLight"),      gl.GetUniformLocation(p, "uLightColour"),
        gl.GetUniformLocation(p, "uAmbient"),      gl.GetUniformLocation(p, "uGrain"),
        gl.GetUniformLocation(p, "uShine")};
    return w;
}

// Draws in the order of frame.world with blending and depth writes both on. Nothing is sorted
// here, so the look of translucent draws depends on the order the frame lists them in.
void GlRenderer::Impl::DrawWorld(const RenderFrame& frame, float aspect) {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    gl.FrontFace(GL_CW);
    gl.CullFace(GL_BACK);

    const glm::mat4 viewProjection =
        ProjectionMatrix(frame.camera, aspect) * ViewMatrix(frame.camera);
    const glm::vec3 direction = frame.lighting.direction;
    const float length = glm::length(direction);
    // The frame gives the direction the light travels; the shader gets the opposite, normalised. A
    // direction of almost no length cannot be normalised and is replaced by one pointing at the
    // main camera's side.
    const glm::vec3 toLight = length > 1e-6f ? -direction / length : glm::vec3(0, 0, -1);
    // The frame's uniforms go to each variant when it is first used this frame.
    bool primed[kWorldVariants] = {};
    int current = -1;
    // Makes a variant current and returns its locations, or null if it did not compile. Programs
    // keep their uniform values, so going from variant 2 to 6 and back to 2 sets the camera and
    // light once for each. The flags start false on every call, since the next frame may have
    // another camera or light.
    auto use = [&](int v) -> const WorldUniforms* {
        const WorldProgram& w = World(v);
        if (w.program == 0) return nullptr;
        const WorldUniforms& u = w.uniforms;
        if (v == current) return &u;
        current = v;
        gl.UseProgram(w.program);
        if (!primed[v]) {
            primed[v] = true;
            gl.UniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            gl.Uniform3fv(u.toLight, 1, glm::value_ptr(toLight));
            gl.Uniform3fv(u.lightColour, 1, glm::value_ptr(frame.lighting.colour));
            gl.Uniform1f(u.ambient, std::clamp(frame.lighting.ambient, 0.0f, 1.0f));
            gl.Uniform1i(u.texture, 0);
        }
        return &u;
    };
    // Constant attribute values for meshes without that list (not part of vertex array state).
    gl.VertexAttrib3f(gl::kNormal, 0.0f, 0.0f, -1.0f);
    gl.VertexAttrib2f(gl::kUv, 0.0f, 0.0f);
    gl.VertexAttrib4f(gl::kColour, 1.0f, 1.0f, 1.0f, 1.0f);

    for (const WorldDraw& draw : frame.world) {
        const gl::GpuMesh* mesh = draw.mesh ? meshes->Get(draw.mesh, stats.meshUploads) : nullptr;
        const GLuint texture = TextureFor(draw.texture);
        // A variant is requested only once both mesh and texture are usable, so a draw that will
        // be skipped never triggers a compile.
        const WorldUniforms* program = mesh && texture != 0 ? use(WorldVariant(draw)) : nullptr;
        if (program == nullptr) {
            ++stats.skippedDraws;
            continue;
        }
        const WorldUniforms& u = *program;
        if (draw.twoSided) {
            gl.Disable(GL_CULL_FACE);
        } else {
            gl.Enable(GL_CULL_FACE);
        }
        // The upper-left 3x3 drops the translation, which must not affect normals. The inverse
        // transpose keeps them perpendicular to the surface under uneven scaling. The determinant
        // is the cube of a uniform scale, so scales below about 0.0001 already fall back to the
        // identity.
        const glm::mat3 linear(draw.model);
        // A scale of zero (an object tweened in from nothing) has no inverse; it draws nothing
        // visible anyway, so any finite normal matrix will do.
        const glm::mat3 normalMatrix = std::abs(glm::determinant(linear)) > 1e-12f
                                           ? glm::inverseTranspose(linear)
                                           : glm::mat3(1.0f);
        gl.UniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(draw.model));
        gl.UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl.Uniform4fv(u.colour, 1, glm::value_ptr(draw.colour));
        // Per-draw values are set for every draw, as the program still holds those of the previous
        // one.
        gl.Uniform1f(u.lit, draw.lit ? 1.0f : 0.0f);
        gl.Uniform1f(u.grain, std::clamp(draw.grain, 0.0f, 1.0f));
        gl.Uniform1f(u.shine, std::clamp(draw.shine, 0.0f, 1.0f));
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.BindVertexArray(mesh->vertexArray);
        // The null pointer is a byte offset of 0 into the index buffer that belongs to the bound
        // vertex array.
        gl.DrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    // The canvas pass needs both off: its quads must cover the world whatever its depth, and a
    // quad mirrored by a negative size would be culled.
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
}

// Adds one quad as two triangles in clip space. Fill cuts from the right and shortens the uvs by
// the same share, so the image is cropped, not squeezed: 200 units wide with uvs 0 to 1 at fill
// 0.25 becomes 50 wide, ending at u = 0.25.
void GlRenderer::Impl::AppendCanvasQuad(const CanvasDraw& draw, const CanvasFit& fit,
                                        glm::vec2 size) {
    const float fill = std::clamp(draw.fill, 0.0f, 1.0f);
    const glm::vec2 extent(draw.size.x * fill, draw.size.y);
    // Taken from the full size, not the filled extent, so a rotated bar does not shift as its fill
    // changes.
    const glm::vec2 pivot = draw.position + draw.pivot * draw.size;
    const float u1 = draw.uvMin.x + (draw.uvMax.x - draw.uvMin.x) * fill;
    // Corners in canvas units (y down) with their uvs (v up): top-left, top-right,
    // bottom-right, bottom-left.
    const glm::vec2 corners[4] = {draw.position, draw.position + glm::vec2(extent.x, 0.0f),
                                  draw.position + extent,
                                  draw.position + glm::vec2(0.0f, extent.y)};
    const glm::vec2 uvs[4] = {{draw.uvMin.x, draw.uvMax.y},
                              {u1, draw.uvMax.y},
                              {u1, draw.uvMin.y},
                              {draw.uvMin.x, draw.uvMin.y}};
    // Counter-clockwise as seen on a y-down canvas.
    const float angle = glm::radians(draw.rotationDegrees);
    const float c = std::cos(angle), s = std::sin(angle);
    CanvasVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 d = corners[i] - pivot;
        // With y down, an offset of (1, 0) turned by 90 degrees becomes (0, -1), which is upwards
        // on screen.
        const glm::vec2 canvas = pivot + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
        const glm::vec2 px = fit.ToScreen(canvas);
        // Pixels to clip space with y flipped: on 800 x 600, pixel (0, 0) maps to (-1, 1) and
        // (800, 600) to (1, -1).
        v[i] = {{px.x / size.x * 2.0f - 1.0f, 1.0f - px.y / size.y * 2.0f}, uvs[i], draw.colour};
    }
    // Six vertices per quad, both triangles sharing the diagonal from v[0] to v[2]. DrawCanvas
    // computes its offsets from this count.
    canvasVertices.insert(canvasVertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlRenderer::Impl::DrawCanvas(const RenderFrame& frame, glm::ivec2 size) {
    if (frame.canvas.empty()) return;
    const CanvasFit fit = FitCanvas(glm::vec2(size));
    // One vertex upload for the whole canvas, then one draw call per run of the same texture.
    canvasVertices.clear();
    // Runs parallel to the vertices: entry i owns vertices 6 * i to 6 * i + 5. A quad that is left
    // out must therefore be missing from both lists.
    std::vector<GLuint> quadTextures;
    quadTextures.reserve(frame.canvas.size());
    for (const CanvasDraw& draw : frame.canvas) {
        const GLuint texture = TextureFor(draw.image);
        if (texture == 0) {
            ++stats.skippedDraws;
            continue;
        }
        if (draw.fill <= 0.0f || draw.colour.a <= 0.0f || draw.size.x == 0.0f ||
            draw.size.y == 0.0f) {
            continue;  // invisible, not an error
        }
        AppendCanvasQuad(draw, fit, glm::vec2(size));
        quadTextures.push_back(texture);
    }
    if (quadTextures.empty()) return;

    gl.UseProgram(canvasProgram);
    gl.BindVertexArray(canvasVertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, canvasBuffer);
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(canvasVertices.size() * sizeof(CanvasVertex)),
                  canvasVertices.data(), GL_STREAM_DRAW);
    size_t first = 0;
    // Only neighbours are merged, because later quads must cover earlier ones. Textures A A B A
    // give three draws, starting at vertices 0, 12 and 18 with 12, 6 and 6 vertices.
    while (first < quadTextures.size()) {
        size_t last = first + 1;
        while (last < quadTextures.size() && quadTextures[last] == quadTextures[first]) ++last;
        gl.BindTexture(GL_TEXTURE_2D, quadTextures[first]);
        gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6),
                      static_cast<GLsizei>((last - first) * 6));
        ++stats.drawCalls;
        first = last;
    }
}

// Negative sizes count as 0, and an empty picture is returned without touching GL.
Image GlRenderer::ReadPixels(glm::ivec2 drawableSize) {
    gl::Api& gl = impl_->gl;
    const glm::ivec2 size = glm::max(drawableSize, glm::ivec2(0));
    Image image = Image::Filled(size.x, size.y, Rgba8(0));
    if (image.IsEmpty()) return image;
    std::vector<std::uint8_t> bottomUp(image.pixels.size());
    // Rows arrive without padding, as the row arithmetic below expects. The setting stays in the
    // context afterwards.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(size.x) * 4;
    // GL delivers the bottom row first while Image stores the top row first. With a height of 3,
    // row 0 is copied from row 2.
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(bottomUp.data() + static_cast<size_t>(size.y - 1 - y) * row, row,
                    image.pixels.data() + static_cast<size_t>(y) * row);
    }
    return image;
}

}  // namespace dd
