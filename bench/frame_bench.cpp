// What a busy level frame costs, headless (busy_level.h), for four seconds. One iteration is one
// engine frame of 1/60 s; the counters give the median and the 99th percentile of the frame time
// over the run, and how many of the timed frames cut sand (none is a failure: the finger never
// dug). box2d_reference_bench times Box2D alone doing this level's physics.
#include <benchmark/benchmark.h>

#include "bench_check.h"
#include "busy_level.h"
#include "frame_timing.h"
#include "platform/physics/physics2d.h"

namespace {

void BM_BusyFrame(benchmark::State& state) {
    bench::BusyLevel level(int(state.range(0)));
    std::vector<Cutter*> cutters = level.engine.FindObjectsOfType<Cutter>();
    if (!bench::Check(state, cutters.size() == 1, "lvl 1 has one Cutter")) return;
    const dd::PhysicsWorld& world = level.engine.Service<dd::Physics2D>().world();
    const dd::PhysicsStats before = world.GetStats();
    int cut = 0;
    bench::TimeFrames(state, level.engine, [&] { cut += cutters.front()->cutSand; });
    const dd::PhysicsStats after = world.GetStats();
    state.counters["balls"] = double(level.engine.FindObjectsOfType<Ball>().size());
    state.counters["frames_cut"] = cut;
    // Per frame: fixtures made, and edges given new points in place (the replay of
    // box2d_reference_bench makes those anew).
    const double frames = double(bench::kBusyFrames);
    state.counters["edges_made"] = double(after.fixturesCreated - before.fixturesCreated) / frames;
    state.counters["reshaped"] = double(after.fixturesReshaped - before.fixturesReshaped) / frames;
    bench::Check(state, cut > 0, "no timed frame cut sand: the finger never dug");
}
BENCHMARK(BM_BusyFrame)->Apply(bench::BusyRuns);

}  // namespace
