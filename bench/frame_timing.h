#pragma once
// One engine frame of 1/60 s per benchmark iteration, each timed on its own, with the median
// and 99th percentile of the run as counters (the mean hides the slow frames a player feels).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/engine.h"

namespace bench {

inline double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// `afterFrame` runs after each frame, outside the timing (a benchmark's look at what the frame
// did).
template <class AfterFrame = void (*)()>
void TimeFrames(
    benchmark::State& state, dd::Engine& engine, AfterFrame afterFrame = [] {}) {
    std::vector<double> frames;
    frames.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Tick(1.0f / 60.0f);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        afterFrame();
    }
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
}

}  // namespace bench
