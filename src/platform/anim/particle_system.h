#pragma once
// A burst of small particles (the confetti of a won level). Play() throws `burstCount` particles
// out of the object's world position; each flies off at about `speed`, falls with `gravity`,
// spins, and fades out over `duration` seconds of game time, then dies.
//
// The particles are plain state in world space, stepped by the AnimatorSystem in the render
// phase (headless runs too, so a run is the same for a seed); drawing only reads them. Their
// directions come from a generator seeded by one draw of the shared engine generator per burst.
// An inactive or disabled system neither plays nor moves; its particles stay where they were.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace dd {

enum class ParticleShape { Quad, Cube };  // files: "Quad" (flat, unlit), "Cube" (lit)

struct Particle {
    glm::vec3 position{0.0f};          // world units
    glm::vec3 velocity{0.0f};          // world units per second
    glm::vec3 axis{0.0f, 0.0f, 1.0f};  // spin axis, unit
    float angle = 0;                   // degrees about `axis`
    float spin = 0;                    // degrees per second
    Color colour;                      // as picked from the palette
    float fade = 1;                    // 1 at launch down to 0 at death: multiplies the alpha
    float age = 0;                     // seconds since the burst
};

class ParticleSystem : public Component {
public:
    int burstCount = 60;
    float duration = 2;          // seconds each particle lives
    float speed = 6;             // world units per second at launch (each particle 60..100 % of it)
    float size = 0.12f;          // edge, world units
    std::vector<Color> palette;  // colours picked at random; empty: a bright default set
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // world units per second squared
    ParticleShape shape = ParticleShape::Quad;
    bool playOnAwake = false;
    // Drawn over the scene's own interface, so a burst shows above a result panel's dim layer, and
    // under the pop-up and ad layers (particle_draws.h).
    bool overlay = false;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);  // settings only: a copy starts without particles

    void Awake() override;
    void OnEnable() override;  // plays when `playOnAwake`

    // Adds a burst (earlier particles live on). Counted always; spawns nothing while the system
    // is not active and enabled.
    void Play();
    void Stop() { particles_.clear(); }  // the particles vanish at once
    bool isPlaying() const { return !particles_.empty(); }
    int playCount() const { return playCount_; }

    const std::vector<Particle>& particles() const { return particles_; }
    // Ages, moves and fades the particles by `dt` seconds and drops the dead. The system calls it.
    void Simulate(float dt);

private:
    std::vector<Particle> particles_;
    int playCount_ = 0;
};

}  // namespace dd
