// Google Benchmark's main, with a failed precondition of any benchmark as exit status 1.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_check.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bench::AnyFailed())
        std::fprintf(stderr, "%s: a benchmark's precondition failed\n", argv[0]);
    return bench::AnyFailed() ? 1 : 0;
}
