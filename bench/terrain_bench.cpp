// Terrain builds while digging. The scenario: a filled region of 64 x 48 points, scale 0.25, at
// world (0, 0), then 400 circular cuts of radius 1 at x = 6 sin(0.37 i), y = 4.5 cos(0.23 i), each
// with its full rebuild (surface, walls, collider paths). "Dig" reports the time per cut;
// the "Reference" variants run the plain generator the tests hold the real one to.
// "DigWithChains" also hands each build's paths to a Box2D chain set and steps the world, and
// splits its time per cut into build_us (cut + rebuild), chains_us (SetChainPaths) and step_us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "../tests/terrain/reference_surface_builder.h"
#include "bench_check.h"
#include "platform/physics/physics_world.h"
#include "terrain/region_map.h"
#include "terrain/surface_builder.h"

namespace {

using namespace dd;

constexpr int kCuts = 400;

std::vector<glm::vec3> CutPositions() {
    std::vector<glm::vec3> positions;
    for (int i = 0; i < kCuts; ++i) {
        positions.emplace_back(float(6.0 * std::sin(0.37 * i)), float(4.5 * std::cos(0.23 * i)),
                               0.0f);
    }
    return positions;
}

DensityMap FilledMap() {
    DensityMap map(64, 48);
    FillMap(map);
    return map;
}

// The plain digging loop: cut and rebuild.
template <class Generator>
void Dig(benchmark::State& state) {
    const RegionPlacement region = PlaceRegion(64, 48, 0.25f, {0.0f, 0.0f});
    const std::vector<glm::vec3> cuts = CutPositions();
    int changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DensityMap map = FilledMap();
        Generator generator;
        generator.GenerateMesh(map, 0.25f);
        state.ResumeTiming();
        for (const glm::vec3& at : cuts) {
            changed += Cut(map, region, at, 1.0f);
            generator.GenerateMesh(map, 0.25f);
        }
        benchmark::DoNotOptimize(map.values.data());
    }
    bench::Check(state, changed > 0, "no cut took sand away");
    state.counters["per_cut"] = benchmark::Counter(
        kCuts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every cut also hands the paths to a Box2D chain set and steps the world, as the game's
// collider does; the three phases are clocked apart.
void DigWithChains(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const RegionPlacement region = PlaceRegion(64, 48, 0.25f, {0.0f, 0.0f});
    const std::vector<glm::vec3> cuts = CutPositions();
    Clock::duration build{}, chains{}, step{};
    uint64_t proxies = 0;
    int changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DensityMap map = FilledMap();
        SurfaceBuilder generator;
        generator.GenerateMesh(map, 0.25f);
        PhysicsWorld physics;
        BodyId body = physics.CreateBody(BodyDef{});
        ChainSetId set = physics.SetChainPaths(body, {}, generator.mesh().paths);
        const uint64_t proxies0 = physics.GetStats().proxiesCreated;
        state.ResumeTiming();
        for (const glm::vec3& at : cuts) {
            const Clock::time_point t0 = Clock::now();
            changed += Cut(map, region, at, 1.0f);
            generator.GenerateMesh(map, 0.25f);
            const Clock::time_point t1 = Clock::now();
            set = physics.SetChainPaths(body, set, generator.mesh().paths);
            const Clock::time_point t2 = Clock::now();
            physics.Step(1.0f / 60.0f);
            const Clock::time_point t3 = Clock::now();
            build += t1 - t0;
            chains += t2 - t1;
            step += t3 - t2;
        }
        proxies += physics.GetStats().proxiesCreated - proxies0;
        benchmark::DoNotOptimize(map.values.data());
    }
    const double cutsRun = double(state.iterations()) * kCuts;
    const auto perCut = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / cutsRun;
    };
    state.counters["per_cut"] = benchmark::Counter(
        kCuts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["build_us"] = perCut(build);
    state.counters["chains_us"] = perCut(chains);
    state.counters["step_us"] = perCut(step);
    state.counters["proxies_made"] = double(proxies) / cutsRun;
    bench::Check(state, changed > 0 && proxies > 0, "no cut took sand away or made a chain edge");
}

// One build of the freshly filled region from nothing.
template <class Generator>
void FirstBuild(benchmark::State& state) {
    const DensityMap map = FilledMap();
    for (auto _ : state) {
        Generator generator;
        generator.GenerateMesh(map, 0.25f);
        benchmark::DoNotOptimize(&generator);
    }
}

// A finger held still: the same cut again changes no value.
void StillFinger(benchmark::State& state) {
    const RegionPlacement region = PlaceRegion(64, 48, 0.25f, {0.0f, 0.0f});
    DensityMap map = FilledMap();
    SurfaceBuilder generator;
    Cut(map, region, {1.0f, 0.5f, 0.0f}, 1.0f);
    generator.GenerateMesh(map, 0.25f);
    bool changed = false;
    for (auto _ : state) {
        changed |= Cut(map, region, {1.0f, 0.5f, 0.0f}, 1.0f);
        generator.GenerateMesh(map, 0.25f);
        benchmark::DoNotOptimize(&generator);
    }
    bench::Check(state, !changed, "the same cut again changed the map");
}

BENCHMARK(Dig<SurfaceBuilder>)->Name("Dig")->Unit(benchmark::kMillisecond);
BENCHMARK(DigWithChains)->Unit(benchmark::kMillisecond);
BENCHMARK(Dig<reference::SurfaceBuilder>)->Name("DigReference")->Unit(benchmark::kMillisecond);
BENCHMARK(FirstBuild<SurfaceBuilder>)->Name("FirstBuild")->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstBuild<reference::SurfaceBuilder>)
    ->Name("FirstBuildReference")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StillFinger)->Unit(benchmark::kMicrosecond);

}  // namespace
