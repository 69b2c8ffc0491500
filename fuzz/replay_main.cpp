// The fuzz targets without libFuzzer (any compiler; CI's test run): runs every file given, or
// every file of every folder given, through the target, then for --mutate SECONDS keeps feeding
// it simple mutations of those files (bytes flipped, dropped or repeated, numbers made huge or
// negative), from a fixed seed so a failure repeats.
//   scene_fuzz [--mutate 3] content/scenes fuzz/regression/scene
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// Makes one to four edits on its own copy. Every choice comes from `rng`, so the same seed and
// inputs give the same sequence of mutations.
std::string Mutate(std::string s, std::mt19937& rng) {
    static const char* kNumbers[] = {"1e999", "-1e999", "1e38",  "-2147483648", "2147483647",
                                     "0",     "-1",     "1e-45", "4294967296",  "NaN"};
    auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        // May equal the size, a valid position for erase, insert and substr that lets edits
        // append. Only the overwrite in case 1 has to exclude it.
        const size_t at = pick(s.size() + 1);
        switch (rng() % 5) {
            case 0:  // a number somewhere becomes an extreme one
                // Takes the first digit at or after `at`; with none left, this edit does nothing.
                // Starting inside a number replaces only its tail: "125" entered at the 2 can
                // become "11e999". A leading minus stays, so "-5" can become "--1".
                for (size_t i = at; i < s.size(); ++i)
                    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
                        size_t end = i;
                        while (end < s.size() &&
                               (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' ||
                                s[end] == 'e' || s[end] == '-'))
                            ++end;
                        s.replace(i, end - i, kNumbers[pick(std::size(kNumbers))]);
                        // Leaves only the search loop, so one number is replaced per edit.
                        break;
                    }
                break;
            case 1:
                if (at < s.size()) s[at] = char(rng());
                break;
            case 2:
                s.erase(at, pick(16));
                break;
            case 3:
                // substr makes a separate copy of up to 63 bytes before the insert shifts the
                // text.
                s.insert(at, s.substr(at, pick(64)));
                break;
            default:
                // Eight characters, seven of them JSON punctuation, to upset nesting and quoting.
                s.insert(at, 1, "{}[],:\"0"[pick(8)]);
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--mutate" && i + 1 < argc) {
            seconds = std::stod(argv[++i]);
            continue;
        }
        std::vector<fs::path> files;
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(arg);
        }
        // Directory iteration has no set order. Sorting fixes both the run order and the indices
        // from which the mutations later draw.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            inputs.emplace_back(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
            std::printf("%s\n", file.c_str());
            // Flushed before the run, so that after a crash the last line printed names the file
            // that caused it.
            std::fflush(stdout);
            Run(inputs.back());
        }
    }
    std::printf("ran %zu files\n", inputs.size());
    if (seconds <= 0 || inputs.empty()) return 0;
    std::mt19937 rng(20261223);
    // The time limit decides only how many mutations run, not which ones: a longer run starts with
    // the same sequence.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        Run(Mutate(inputs[size_t(rng() % inputs.size())], rng));
        ++runs;
    }
    std::printf("ran %ld mutations\n", runs);
    return 0;
}
