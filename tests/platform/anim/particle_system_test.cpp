// Particle bursts: spawned by Play, stepped by the engine's frame in game time, gone after their
// duration.
#include "platform/anim/particle_system.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace dd {
namespace {

constexpr float kFrame = 1.0f / 16;

class Particles : public ::testing::Test {
protected:
    // Ticks whole frames only, rounded to the nearest: 0.5 s is 8 frames and a burst's full second
    // is 16.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }
    // The values the tests count on: 30 particles that live 1 s and leave at up to 5 units a
    // second from the object's world position.
    ParticleSystem* Make(glm::vec3 at = {1, 2, 0}) {
        GameObject* o = engine.CreateObject("confetti");
        o->transform().SetPosition(at);
        auto* p = o->AddComponent<ParticleSystem>();
        p->burstCount = 30;
        p->duration = 1;
        p->speed = 5;
        return p;
    }
    Engine engine;
};

TEST_F(Particles, ABurstFliesOutFallsFadesAndDies) {
    ParticleSystem* p = Make();
    p->palette = {Color::Hex(0xFF0000), Color::Hex(0x00FF00)};
    p->Play();
    ASSERT_EQ(p->particles().size(), 30u);
    EXPECT_TRUE(p->isPlaying());
    // Launch velocities, taken before any tick. They are matched by index later, which needs the
    // particles to keep their order while they live.
    std::vector<glm::vec3> launch;
    std::set<std::pair<float, float>> directions;
    for (const Particle& q : p->particles()) {
        EXPECT_EQ(q.position, glm::vec3(1, 2, 0));
        // Speeds are spread between 60% and 100% of the set speed, here 3 to 5; the small margin
        // is for rounding.
        EXPECT_GE(glm::length(q.velocity), 0.6f * 5 - 1e-4f);
        EXPECT_LE(glm::length(q.velocity), 5 + 1e-4f);
        EXPECT_GT(q.velocity.y, 0) << "out and up";
        EXPECT_TRUE(q.colour == p->palette[0] || q.colour == p->palette[1]);
        launch.push_back(q.velocity);
        directions.insert({q.velocity.x, q.velocity.y});
    }
    EXPECT_GT(directions.size(), 25u) << "spread, not one clump";

    Run(0.5f);  // by the engine's own frame: nothing was set up for it
    ASSERT_EQ(p->particles().size(), 30u);
    for (size_t i = 0; i < launch.size(); ++i) {
        const Particle& q = p->particles()[i];
        // Half a second of gravity takes 9.81 * 0.5 = 4.905 off the upward speed, whatever the
        // particle started with.
        EXPECT_NEAR(q.velocity.y, launch[i].y - 9.81f * 0.5f, 1e-4) << "falls with gravity";
        EXPECT_NEAR(q.fade, 0.5f, 1e-5);
        EXPECT_NE(q.position, glm::vec3(1, 2, 0));
    }
    // Completes 16 frames, exactly the duration: the particles must be gone on that frame, not the
    // one after.
    Run(0.5f);
    EXPECT_TRUE(p->particles().empty());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->playCount(), 1);
}

TEST_F(Particles, TheSameSeedThrowsTheSameBurst) {
    // Seeds again on each call and makes a new system in the same engine. The earlier burst is
    // still there the second time, so the seed has to be set right before Play for both to draw
    // the same numbers. Positions are compared exactly, since both run the same four frames.
    auto burst = [&] {
        Random::InitState(7);
        ParticleSystem* p = Make();
        p->Play();
        Run(0.25f);
        std::vector<glm::vec3> at;
        for (const Particle& q : p->particles()) at.push_back(q.position);
        return at;
    };
    EXPECT_EQ(burst(), burst());
}

TEST_F(Particles, AnInactiveSystemCountsThePlayButThrowsNothing) {
    ParticleSystem* p = Make();
    p->gameObject().SetActive(false);
    p->Play();
    EXPECT_EQ(p->playCount(), 1);
    EXPECT_FALSE(p->isPlaying());

    p->gameObject().SetActive(true);
    p->Play();
    p->gameObject().SetActive(false);  // frozen while away
    // Twice the duration, yet nothing ages or dies while the object is inactive. Stop then has to
    // end the burst without the object being shown again.
    Run(2);
    ASSERT_EQ(p->particles().size(), 30u);
    EXPECT_EQ(p->particles()[0].age, 0);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(Particles, PlayOnAwakeBurstsWheneverEnabled) {
    GameObject* o = engine.CreateObject("sparkle");
    // Hidden first so that playOnAwake and burstCount are in place before the component is enabled
    // for the first time.
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = true;
    p->burstCount = 4;
    o->SetActive(true);
    EXPECT_EQ(p->particles().size(), 4u);
}

}  // namespace
}  // namespace dd
