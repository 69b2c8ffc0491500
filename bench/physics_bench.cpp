// What a digging frame costs the physics: updating a chain set of 16 loops of 100 points, and
// the step after it (every new edge is a new broadphase proxy, and the step pays for its pairs).
//
//   unchanged     the same paths again
//   one_path      one loop gets a bite (a few points moved), as a small dig does
//   all_bitten    every loop gets a bite somewhere
//   all_moved     every point of every loop moves: the whole outline is rebuilt
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench_check.h"
#include "platform/physics/physics_world.h"

namespace {

using dd::BodyId;
using dd::ChainSetId;
using dd::PhysicsWorld;
using Path = std::vector<glm::vec2>;
using Paths = std::vector<Path>;

enum class Mode { Unchanged, OnePath, AllBitten, AllMoved };

constexpr int kLoops = 16;
constexpr int kPoints = 100;

Path Loop(glm::vec2 center, float wobble, int biteAt) {
    Path p;
    for (int i = 0; i < kPoints; ++i) {
        const float a = 6.2831853f * float(i) / float(kPoints);
        float r = 1.0f + 0.05f * std::sin(5.0f * a + wobble);
        if (biteAt >= 0 && std::abs(i - biteAt) <= 2) r -= 0.15f;
        p.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return p;
}

// Sixteen sand islands in a 4 x 4 grid with a ball resting on each; two versions of the
// outline to switch between, differing as `mode` says.
struct Scene {
    PhysicsWorld world;
    BodyId ground = world.CreateBody({});
    ChainSetId chain;
    Paths a, b;

    explicit Scene(Mode mode) {
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> where(0, kPoints - 1);
        for (int i = 0; i < kLoops; ++i) {
            const glm::vec2 c(2.5f * float(i % 4), 2.5f * float(i / 4));
            a.push_back(Loop(c, 0.0f, -1));
            switch (mode) {
                case Mode::Unchanged:
                    b.push_back(a.back());
                    break;
                case Mode::OnePath:
                    b.push_back(i == 5 ? Loop(c, 0.0f, where(rng)) : a.back());
                    break;
                case Mode::AllBitten:
                    b.push_back(Loop(c, 0.0f, where(rng)));
                    break;
                case Mode::AllMoved:
                    b.push_back(Loop(c, 0.3f, -1));
                    break;
            }
            dd::BodyDef ball;
            ball.type = dd::BodyType::Dynamic;
            ball.position = c + glm::vec2(0.3f, 1.4f);
            world.CreateCircle(world.CreateBody(ball), {}, dd::Circle{0.22f});
        }
        chain = world.SetChainPaths(ground, chain, a);
        for (int i = 0; i < 100; ++i) world.Step(0.02f);  // let the balls settle
        world.TakeEvents();
    }

    void Update(int64_t iteration) {
        chain = world.SetChainPaths(ground, chain, iteration % 2 ? b : a);
    }
};

// A step between updates, as in the game: Box2D's broadphase keeps a list of proxies made since
// the last step and scans it for each one destroyed, so updates without steps would pile up.
void BM_ChainUpdate(benchmark::State& state, Mode mode) {
    Scene scene(mode);
    int64_t i = 0;
    const uint64_t created0 = scene.world.GetStats().fixturesCreated;
    for (auto _ : state) {
        scene.Update(++i);
        state.PauseTiming();
        scene.world.Step(0.02f);
        state.ResumeTiming();
    }
    state.counters["fixtures_made"] =
        benchmark::Counter(double(scene.world.GetStats().fixturesCreated - created0),
                           benchmark::Counter::kAvgIterations);
    state.counters["pieces"] = scene.world.GetChainSetInfo(scene.chain).pieces;
    const bool made = scene.world.GetStats().fixturesCreated > created0;
    bench::Check(state, made == (mode != Mode::Unchanged),
                 mode == Mode::Unchanged ? "the same paths made fixtures" : "no fixture was made");
}

void BM_StepAfterUpdate(benchmark::State& state, Mode mode) {
    Scene scene(mode);
    int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Update(++i);
        state.ResumeTiming();
        scene.world.Step(0.02f);
        benchmark::DoNotOptimize(scene.world.TakeEvents());
    }
    state.counters["proxies"] = scene.world.GetStats().proxyCount;
}

BENCHMARK_CAPTURE(BM_ChainUpdate, unchanged, Mode::Unchanged);
BENCHMARK_CAPTURE(BM_ChainUpdate, one_path, Mode::OnePath);
BENCHMARK_CAPTURE(BM_ChainUpdate, all_bitten, Mode::AllBitten);
BENCHMARK_CAPTURE(BM_ChainUpdate, all_moved, Mode::AllMoved);
BENCHMARK_CAPTURE(BM_StepAfterUpdate, unchanged, Mode::Unchanged);
BENCHMARK_CAPTURE(BM_StepAfterUpdate, one_path, Mode::OnePath);
BENCHMARK_CAPTURE(BM_StepAfterUpdate, all_bitten, Mode::AllBitten);
BENCHMARK_CAPTURE(BM_StepAfterUpdate, all_moved, Mode::AllMoved);

}  // namespace
