/*
 * Spawns bursts of particles and steps them until they die. Play appends particles to the list,
 * Simulate ages and moves them, and the drawing code reads the result. Play and Awake both ask for
 * the AnimatorSystem service, which calls Simulate each frame.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/anim/animator_system.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"

namespace dd {
namespace {

// Equals the upper limit registered for `burstCount` in scene files; the clamp in Play also covers
// counts set from code.
constexpr int kMaxBurst = 10000;

const Color kDefaultPalette[] = {Color::Hex(0xF2404F), Color::Hex(0xFFD23F), Color::Hex(0x3BCE6B),
                                 Color::Hex(0x3F8CFF), Color::Hex(0xF25CC8), Color::Hex(0xFF8A2B)};

// A private stream per burst: the burst takes one draw from the shared generator, however many
// particles it has.
class BurstRandom {
public:
    // An xorshift generator stays at zero forever once its state is zero, so the lowest bit is
    // forced on.
    explicit BurstRandom(uint32_t seed) : state_(seed | 1u) {}
    float Range(float lo, float hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Keeps the top 24 bits, as many as a float holds exactly.
        return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
    }
    // Needs n of at least 1, since n - 1 would wrap at zero. The min guards against rounding up to
    // n.
    size_t Index(size_t n) { return std::min(n - 1, size_t(Range(0.0f, float(n)))); }

private:
    uint32_t state_;
};

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      burstCount(o.burstCount),
      duration(o.duration),
      speed(o.speed),
      size(o.size),
      palette(o.palette),
      gravity(o.gravity),
      shape(o.shape),
      playOnAwake(o.playOnAwake),
      overlay(o.overlay) {}

void ParticleSystem::Awake() {
    gameObject().engine().Service<AnimatorSystem>();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    ++playCount_;
    if (!isActiveAndEnabled() || duration <= 0) return;
    gameObject().engine().Service<AnimatorSystem>();
    // Taken even when the count is 0, but not after the early return above.
    BurstRandom random(Random::NextUInt());
    const glm::vec3 origin = transform().position();
    const int count = std::clamp(burstCount, 0, kMaxBurst);
    particles_.reserve(particles_.size() + size_t(count));
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        // Mostly up and out, a little towards or away from the camera.
        glm::vec3 dir(random.Range(-1, 1), random.Range(0.3f, 1), random.Range(-0.3f, 0.3f));
        // The upward part is at least 0.3, so there is always a length to normalize.
        p.velocity = glm::normalize(dir) * speed * random.Range(0.6f, 1);
        glm::vec3 axis(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1));
        // Three draws near zero leave no usable direction, so the axis falls back to z.
        p.axis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : glm::vec3(0, 0, 1);
        p.angle = random.Range(0, 360);
        p.spin = random.Range(-720, 720);
        p.colour = palette.empty() ? kDefaultPalette[random.Index(std::size(kDefaultPalette))]
                                   : palette[random.Index(palette.size())];
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already affects the first step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.fade = duration > 0 ? std::clamp(1 - p.age / duration, 0.0f, 1.0f) : 0.0f;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= duration; });
}

}  // namespace dd
