// Proving generated levels: each of levels 12 to 61 made, played by the bot for seeds 1..5 and
// its first proven candidate chosen, as the game does at launch and
// `digdrop --validate-levels --levels-from 12 --count 50` does. One iteration is one level; the
// counters say which candidate was chosen and how many plays it took.
#include <benchmark/benchmark.h>

#include "bench_check.h"
#include "cli/generated_levels.h"
#include "platform/core/engine.h"
#include "platform/scene_io/build_list.h"

namespace {

void BM_ProveLevel(benchmark::State& state) {
    dd::Engine holder;  // the build list, so the last shipped level is known
    std::string error;
    if (!bench::Check(state, dd::LoadBuildList(dd::BuildListFile(), holder.scenes(), error), error))
        return;
    const int level = int(state.range(0));
    int chosen = -1;
    std::vector<dd::cli::Trial> trials;
    for (auto _ : state) {
        trials.clear();
        chosen = dd::cli::ChooseCandidate(level, 5, 8, &trials);
    }
    state.counters["candidate"] = chosen;
    state.counters["plays"] = double(trials.size());
    bench::Check(state, chosen >= 0, "no candidate of the level proved");
}
BENCHMARK(BM_ProveLevel)->DenseRange(12, 61)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
