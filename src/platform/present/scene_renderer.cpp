/*
 * Walks one engine's objects and gathers what a frame shows into a camera, a list of world draws
 * and a list of canvas draws. The camera is settled first, because world text and overlay
 * particles are laid out with it. The helpers append to lists they share, so the order of the
 * calls is the order of the draws in the frame.
 */
#include "platform/present/scene_renderer.h"

#include <algorithm>
#include <climits>

#include "platform/anim/particle_draws.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_camera.h"
#include "platform/ui/canvas_draws.h"
#include "platform/ui/world_text.h"

namespace dd {
namespace {

// SceneCamera::main() asks the current engine; this asks the one being drawn.
SceneCamera* MainCamera(const Engine& engine) {
    // A tagged object whose camera is missing or disabled is passed over and the search goes on to
    // the next one.
    for (GameObject* o : engine.FindGameObjectsWithTag("MainCamera"))
        if (auto* cam = o->GetComponent<SceneCamera>(); cam && cam->enabled()) return cam;
    return nullptr;
}

void AppendMeshDraws(const Engine& engine, std::vector<WorldDraw>& out) {
    struct Seen {
        WorldDraw draw;
        int sortingOrder;
    };
    std::vector<Seen> clear;
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        auto* filter = r->gameObject().GetComponent<MeshFilter>();
        // Prepare() comes before the emptiness test, so the test sees the indices as Prepare()
        // leaves them.
        if (filter && filter->mesh) filter->mesh->Prepare();
        if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
        WorldDraw d;
        d.mesh = filter->mesh;
        d.model = r->transform().localToWorldMatrix();
        if (const auto& m = r->sharedMaterial) {
            d.colour = m->color.vec4();
            d.lit = m->lit;
            d.twoSided = m->twoSided;
            d.grain = m->grain;
            d.shine = m->shine;
            if (m->texture) m->texture->Realise();  // a picture is decoded when first drawn
            d.texture = m->texture;
        }
        // See-through draws go after every opaque one, or they would hide what lies behind them.
        if (d.colour.a < 1.0f) {
            // The material's alpha alone picks the group; a texture with see-through pixels under
            // a material of alpha 1 stays with the opaque draws.
            clear.push_back({std::move(d), r->sortingOrder});
        } else {
            out.push_back(std::move(d));
        }
    }
    // Stable, so equal orders keep the order in which they were found: 2, 0, 2 becomes 0, first 2,
    // second 2.
    std::stable_sort(clear.begin(), clear.end(),
                     [](const Seen& a, const Seen& b) { return a.sortingOrder < b.sortingOrder; });
    for (Seen& s : clear) out.push_back(std::move(s.draw));
}

}  // namespace

RenderFrame BuildRenderFrame(Engine& engine, glm::ivec2 screenSize) {
    RenderFrame frame;
    if (SceneCamera* cam = MainCamera(engine)) {
        frame.camera = cam->view();
        frame.clearColour = cam->backgroundColor.vec4();
    }
    AppendMeshDraws(engine, frame.world);
    AppendWorldText(engine, frame.camera, screenSize, frame.world);
    AppendParticleDraws(engine, frame.world);
    // The second canvas range starts one above the first's upper end, so no order value is in both
    // and the overlay particles land between the two.
    AppendCanvasDraws(engine, screenSize, frame.canvas, {INT_MIN, kOverlayParticleOrder});
    AppendOverlayParticleDraws(engine, frame.camera, glm::vec2(screenSize), frame.canvas);
    AppendCanvasDraws(engine, screenSize, frame.canvas, {kOverlayParticleOrder + 1, INT_MAX});
    return frame;
}

}  // namespace dd
