/*
 * Gathers what the engine's scenes show into one RenderFrame: the main camera's view and
 * background first, then a WorldDraw for each MeshRenderer that has triangles to draw.
 */
#include "platform/render/scene_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_camera.h"

namespace dd {

RenderFrame BuildRenderFrame(Engine& engine, glm::ivec2 screenSize) {
    (void)screenSize;
    RenderFrame frame;
    // Without a main camera the frame keeps its own defaults, a default Camera and an opaque black
    // clear colour.
    if (SceneCamera* cam = SceneCamera::main()) {
        frame.camera = cam->view();
        frame.clearColour = cam->backgroundColor.vec4();
    }
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        auto* filter = r->gameObject().GetComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
        WorldDraw d;
        d.mesh = filter->mesh;
        d.model = r->transform().localToWorldMatrix();
        // A renderer without a material is still drawn, with WorldDraw's defaults: white, lit,
        // untextured, back faces culled.
        if (const auto& m = r->sharedMaterial) {
            d.colour = m->color.vec4();
            d.lit = m->lit;
            d.twoSided = m->twoSided;
            d.texture = m->texture;
        }
        frame.world.push_back(std::move(d));
    }
    return frame;
}

}  // namespace dd
