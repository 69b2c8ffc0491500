// A windowed start, exec to exit after the first swap: `digdrop --frames 1` in a window against
// bare_window (an SDL window with a GL 3.3 context that clears once), in turn, with the sound
// device the machine has and with SDL's dummy one. Needs a display (Xvfb will do):
//   Xvfb :77 & DISPLAY=:77 build/release/bench/window_start_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_check.h"

extern char** environ;

namespace {

// Runs argv with `extraEnv` added, output to /dev/null; the wall seconds to its exit.
double RunOnce(std::vector<std::string> argv, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> a, v;
    for (auto& s : argv) a.push_back(s.data());
    for (auto& s : env) v.push_back(s.data());
    a.push_back(nullptr);
    v.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, a[0], &io, nullptr, a.data(), v.data()) == 0) waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&io);
    return status == 0 ? std::chrono::duration<double>(end - start).count() : -1.0;
}

const std::string kBinary = DD_BINARY_DIR;

void Start(benchmark::State& state, bool game, bool dummySound) {
    if (!std::getenv("DISPLAY")) {  // nothing to measure here, and nothing measured wrongly
        state.SkipWithError("no DISPLAY (run under Xvfb)");
        return;
    }
    const std::string data = std::filesystem::temp_directory_path() / "window_start_bench";
    std::vector<std::string> argv =
        game ? std::vector<std::string>{kBinary + "/digdrop", "--frames", "1", "--data-dir", data}
             : std::vector<std::string>{kBinary + "/bench/bare_window"};
    std::vector<std::string> env;
    if (dummySound) env.push_back("SDL_AUDIODRIVER=dummy");
    for (auto _ : state) {
        const double seconds = RunOnce(argv, env);
        if (!bench::Check(state, seconds >= 0, argv[0] + " ran and exited 0")) return;
        state.SetIterationTime(seconds);
    }
}

}  // namespace

BENCHMARK_CAPTURE(Start, BareWindow, false, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, Game, true, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Start, GameDummySound, true, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
