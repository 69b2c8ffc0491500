// A prefab file, instantiated twice in a scene with a terrain region, and a few frames played.
#include <string>

#include "fuzz_common.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/prefab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Prefabs are read once and kept by name: a new name for every input.
    static int run = 0;
    const std::string name = "Fuzz/P" + std::to_string(++run);
    dd::fuzz::WriteContentFile("prefabs/" + name + ".json", dd::fuzz::AsText(data, size));
    dd::fuzz::WriteContentFile("scenes/fuzz.json",
                               R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Region", "components": [
    {"type": "RegionGenerator", "width": 42, "height": 20, "meshGenerator": "."},
    {"type": "MeshGenerator"}]},
  {"prefab": ")" + name + R"(", "position": [0, 1, 0]},
  {"prefab": ")" + name + R"(", "position": [1, -1, 0]}]})");
    dd::fuzz::PlayFrames("fuzz", 30);
    dd::Assets::Remove<dd::Prefab>(name);
    std::filesystem::remove(dd::fuzz::FuzzContent() / "prefabs" / (name + ".json"));
    return 0;
}
