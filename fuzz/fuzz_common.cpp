/*
 * Gives the fuzz targets a scratch content tree and a way to play on it. The first call of
 * FuzzContent builds the tree and does the one-time process setup; WriteContentFile and PlayFrames
 * both go through it, so a target may start with either. Inputs reach the engine as files in that
 * tree.
 */
#include "fuzz_common.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cli/game_setup.h"
#include "cli/report.h"
#include "flow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene_io/assets.h"

namespace fs = std::filesystem;

namespace dd::fuzz {

const fs::path& FuzzContent() {
    static const fs::path root = [] {
        // Millions of runs: quiet, also the lines a damaged file always gets.
        if (std::getenv("DD_FUZZ_LOG") == nullptr) {
            log::SetEnabled(false);
            log::SetSink([](log::Level, std::string_view) {});
        }
        fs::path top = fs::temp_directory_path() / ("dd-fuzz-" + std::to_string(getpid()));
        fs::remove_all(top);
        fs::create_directories(top);
        fs::copy(fs::path(DD_SOURCE_DIR) / "content", top / "content", fs::copy_options::recursive);
        fs::path build = top / "content" / "scenes" / "build.json";
        nlohmann::json list;
        // The temporary stream closes at the end of this statement, before the same file is opened
        // again for writing.
        std::ifstream(build) >> list;
        list["scenes"].push_back("fuzz");
        std::ofstream(build) << list.dump(1);
        // The atexit handler captures nothing, so the path has to be static. It is constructed
        // before the handler is registered, and so is still alive when the handler runs.
        static const fs::path kept = top;
        std::atexit([] { fs::remove_all(kept); });
        Assets::SetContentRoot(top / "content");
        cli::RegisterAllComponents();
        return top / "content";
    }();
    return root;
}

void WriteContentFile(const std::string& relative, std::string_view bytes) {
    fs::path file = FuzzContent() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void PlayFrames(const std::string& scene, int frames) {
    FuzzContent();
    // This static outlives a run, so without the reset one input could affect the next.
    GameManager::Currentlevel = 0;
    Engine engine;
    cli::Options options;
    options.headless = true;
    options.autoplay = true;
    options.scene = scene;
    cli::Report report(engine, false);
    cli::GameSession session(engine, options, report);
    std::string error;
    if (!session.Start(error)) {  // a file the loader refused: that is its answer
        log::Info("fuzz: ", error);
        return;
    }
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Tick(1.0f / 60.0f);
}

}  // namespace dd::fuzz
