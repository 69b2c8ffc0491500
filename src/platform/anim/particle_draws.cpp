#include "platform/anim/particle_draws.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/particle_system.h"
#include "platform/core/engine.h"
#include "platform/render/primitives.h"

namespace dd {

void AppendParticleDraws(const Engine& engine, std::vector<WorldDraw>& out) {
    static const std::shared_ptr<const Mesh> quad = MakePrimitive(Primitive::Quad);
    static const std::shared_ptr<const Mesh> cube = MakePrimitive(Primitive::Cube);
    for (ParticleSystem* system : engine.FindObjectsOfType<ParticleSystem>()) {
        const bool cubes = system->shape == ParticleShape::Cube;
        for (const Particle& p : system->particles()) {
            WorldDraw d;
            d.mesh = cubes ? cube : quad;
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

}  // namespace dd
