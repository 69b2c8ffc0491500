#pragma once
// A benchmark that finds it did not measure what it says (no frame dug, no ad requested) stops
// with the reason, and the program exits 1 after the rest have run (bench_main.cpp), so
// `./digdrop.sh bench` fails instead of printing figures of something else.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

inline bool& AnyFailed() {
    static bool failed = false;
    return failed;
}

// True when `holds`; otherwise marks the run failed with `what` and returns false.
inline bool Check(benchmark::State& state, bool holds, const std::string& what) {
    if (holds) return true;
    AnyFailed() = true;
    if (!state.error_occurred()) state.SkipWithError(("precondition failed: " + what).c_str());
    return false;
}

}  // namespace bench
