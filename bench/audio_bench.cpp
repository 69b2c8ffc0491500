// What the music costs to make: the whole 57.6 s loop at once (what a frame would pay if it made
// it in one go), and one slice of the game's size (what a frame pays while it is being made, a
// slice a frame after the menu's first frame). At 48 kHz, a browser's usual device rate.
#include <benchmark/benchmark.h>

#include <memory>
#include "bench_check.h"

#include "platform/audio/music.h"

namespace {

constexpr int kRate = 48000;
constexpr size_t kSliceSamples = 150000;  // platform/bind/audio.cpp

void BM_MusicWhole(benchmark::State& state) {
    for (auto _ : state) {
        dd::AudioClip clip = dd::music::MakeMusic(kRate);
        if (!bench::Check(state, clip.DurationSeconds() > 50.0f, "a minute of music")) return;
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(BM_MusicWhole)->Unit(benchmark::kMillisecond);

// One iteration is one slice; the maker starts again once the music is whole, so the figure is
// the mean over every slice of the tune.
void BM_MusicSlice(benchmark::State& state) {
    auto maker = std::make_unique<dd::music::MusicMaker>(kRate);
    int64_t slices = 0, tunes = 0;
    for (auto _ : state) {
        ++slices;
        if (maker->Step(kSliceSamples)) {
            ++tunes;
            state.PauseTiming();
            maker = std::make_unique<dd::music::MusicMaker>(kRate);
            state.ResumeTiming();
        }
    }
    state.counters["slices per tune"] = tunes > 0 ? double(slices) / double(tunes) : double(slices);
}
BENCHMARK(BM_MusicSlice)->Unit(benchmark::kMicrosecond);

}  // namespace
