/*
 * Turns living particles into draw entries, appended to the caller's list without changing the
 * particles. The `overlay` flag splits the systems between the two functions, so each system is
 * drawn by just one of them. World particles get a model matrix, while overlay particles are
 * projected through the camera and flattened into canvas rects.
 */
#include "platform/anim/particle_draws.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/anim/particle_system.h"
#include "platform/core/engine.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/primitives.h"

namespace dd {

void AppendParticleDraws(const Engine& engine, std::vector<WorldDraw>& out) {
    static const std::shared_ptr<const Mesh> quad = MakePrimitive(Primitive::Quad);
    static const std::shared_ptr<const Mesh> cube = MakePrimitive(Primitive::Cube);
    for (ParticleSystem* system : engine.FindObjectsOfType<ParticleSystem>()) {
        if (system->overlay) continue;
        const bool cubes = system->shape == ParticleShape::Cube;
        for (const Particle& p : system->particles()) {
            WorldDraw d;
            d.mesh = cubes ? cube : quad;
            // Built as translate, rotate, scale, so a vertex is scaled first, then turned about
            // the particle's own centre, then moved into place.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
            m = glm::rotate(m, glm::radians(p.angle), p.axis);
            d.model = glm::scale(m, glm::vec3(system->size));
            d.colour = p.colour.vec4();
            d.colour.a *= p.fade;
            d.lit = cubes;
            d.twoSided = !cubes;
            out.push_back(std::move(d));
        }
    }
}

void AppendOverlayParticleDraws(const Engine& engine, const Camera& camera, glm::vec2 screenSize,
                                std::vector<CanvasDraw>& out) {
    const CanvasFit fit = FitCanvas(screenSize);
    const glm::vec2 size = fit.screenSize;
    const float aspect = size.x / size.y;
    for (ParticleSystem* system : engine.FindObjectsOfType<ParticleSystem>()) {
        if (!system->overlay) continue;
        for (const Particle& p : system->particles()) {
            const glm::vec3 screen = WorldToScreen(camera, size, p.position);
            const float halfHeight = HalfHeightAt(camera, aspect, screen.z);
            // Drops particles at or before the near plane, and keeps the division below away from
            // a zero height.
            if (screen.z <= camera.nearClip || halfHeight <= 0) continue;
            // World size to pixels to canvas units: size 0.12, 1000 pixels high, half height 5 and
            // scale 2 give 12 pixels, then 6 units.
            const float edge = system->size * size.y / (2 * halfHeight) / fit.scale;
            // A flat piece turning about a tilted axis: its height on screen swings with the turn.
            const float flutter = std::abs(std::cos(glm::radians(p.angle) * std::abs(p.axis.x)));
            CanvasDraw d;
            // The floor keeps a piece seen edge-on as a thin sliver instead of vanishing.
            d.size = glm::vec2(edge, edge * std::max(flutter, 0.15f));
            d.position = fit.ToCanvas(glm::vec2(screen)) - d.size * 0.5f;
            d.rotationDegrees = p.angle * p.axis.z;
            d.colour = p.colour.vec4();
            d.colour.a *= p.fade;
            out.push_back(d);
        }
    }
}

}  // namespace dd
