// The settings files: physics settings, the build list and a material, read from the same bytes.
#include <string>

#include "fuzz_common.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/material.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = dd::fuzz::AsText(data, size);
    // Called for its side effects: the log setting and the content root are in place before the
    // first parser runs.
    dd::fuzz::FuzzContent();
    dd::ParsePhysicsSettings(text, "fuzz");

    // Written beside build.json, which keeps the copied list intact.
    dd::fuzz::WriteContentFile("scenes/fuzz-build.json", text);
    dd::Engine engine;
    std::string error;
    dd::LoadBuildList(dd::fuzz::FuzzContent() / "scenes" / "fuzz-build.json", engine.scenes(),
                      error);

    // A new name for each input, so no lookup can be answered by an earlier input's material. The
    // asset and its file are removed afterwards so they don't pile up.
    static int run = 0;
    const std::string material = "Fuzz/M" + std::to_string(++run);
    dd::fuzz::WriteContentFile("materials/" + material + ".json", text);
    dd::Assets::Find<dd::Material>(material);
    dd::Assets::Remove<dd::Material>(material);
    std::filesystem::remove(dd::fuzz::FuzzContent() / "materials" / (material + ".json"));
    return 0;
}
