// The yardstick of headless memory (bench/RESULTS.md): the game's libraries with an engine, an
// empty physics world and an opened preference store, nothing loaded, stepped once.
#include <cstdio>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/pref_store.h"

int main(int argc, char** argv) {
    const std::filesystem::path dir =
        argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "empty_world";
    std::filesystem::create_directories(dir);
    auto store = dd::PrefStore::Open(dir / "prefs.db");
    if (!store) {
        std::fprintf(stderr, "empty_world: cannot open the store in %s\n", dir.c_str());
        return 1;
    }
    dd::Engine engine;
    engine.Service<dd::Physics2D>();
    engine.Tick(1.0f / 60);
    return 0;
}
