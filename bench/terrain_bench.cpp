// Terrain builds while digging. The scenario: a filled region of 64 x 48 points, scale 0.25, at
// world (0, 0), then 400 circular cuts of radius 1 at x = 6 sin(0.37 i), y = 4.5 cos(0.23 i), each
// with its full rebuild (surface, walls, collider paths). "Dig" reports the time per cut;
// the "Reference" variants run the plain generator the tests hold the real one to.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../tests/terrain/reference_surface_builder.h"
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

// With kChains, every cut also hands the paths to a Box2D chain set and steps the world, as the
// game's collider does.
template <class Generator, bool kChains = false>
void Dig(benchmark::State& state) {
    const RegionPlacement region = PlaceRegion(64, 48, 0.25f, {0.0f, 0.0f});
    const std::vector<glm::vec3> cuts = CutPositions();
    for (auto _ : state) {
        state.PauseTiming();
        DensityMap map = FilledMap();
        Generator generator;
        generator.GenerateMesh(map, 0.25f);
        PhysicsWorld physics;
        BodyId body = physics.CreateBody(BodyDef{});
        ChainSetId chains;
        if constexpr (kChains) chains = physics.SetChainPaths(body, {}, generator.mesh().paths);
        state.ResumeTiming();
        for (const glm::vec3& at : cuts) {
            Cut(map, region, at, 1.0f);
            generator.GenerateMesh(map, 0.25f);
            if constexpr (kChains) {
                chains = physics.SetChainPaths(body, chains, generator.mesh().paths);
                physics.Step(1.0f / 60.0f);
            }
        }
        benchmark::DoNotOptimize(map.values.data());
    }
    state.counters["per_cut"] = benchmark::Counter(
        kCuts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
    for (auto _ : state) {
        Cut(map, region, {1.0f, 0.5f, 0.0f}, 1.0f);
        generator.GenerateMesh(map, 0.25f);
        benchmark::DoNotOptimize(&generator);
    }
}

BENCHMARK(Dig<SurfaceBuilder>)->Name("Dig")->Unit(benchmark::kMillisecond);
BENCHMARK(Dig<SurfaceBuilder, true>)->Name("DigWithChains")->Unit(benchmark::kMillisecond);
BENCHMARK(Dig<reference::SurfaceBuilder>)->Name("DigReference")->Unit(benchmark::kMillisecond);
BENCHMARK(FirstBuild<SurfaceBuilder>)->Name("FirstBuild")->Unit(benchmark::kMicrosecond);
BENCHMARK(FirstBuild<reference::SurfaceBuilder>)
    ->Name("FirstBuildReference")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StillFinger)->Unit(benchmark::kMicrosecond);

}  // namespace
