// The settings files, each read from the same bytes the way the game reads it: the ad settings,
// physics, the sandbox network, the deployment, the promotion, a skin, the build list and a
// material.
#include <string>

#include "ads/ad_configs.h"
#include "fuzz_common.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/material.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/build_list.h"
#include "platform/services/deployment.h"
#include "platform/services/sandbox_ad_network.h"
#include "popups/promotion.h"
#include "shop/ball_data.h"

namespace {

// Writes `text` as content/<folder>/<name>.json, loads it as an asset of type T and forgets it.
template <class T>
void LoadAsset(const std::string& folder, const std::string& name, std::string_view text) {
    const std::string file = folder + "/" + name + ".json";
    dd::fuzz::WriteContentFile(file, text);
    dd::Assets::Find<T>(name);
    dd::Assets::Remove<T>(name);
    std::filesystem::remove(dd::fuzz::FuzzContent() / file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = dd::fuzz::AsText(data, size);
    dd::fuzz::FuzzContent();
    ParseAdConfigs(text, "fuzz");
    dd::ParsePhysicsSettings(text, "fuzz");
    dd::services::ParseSandboxAdSettings(text, "fuzz");
    dd::services::ParseDeploymentSettings(text, "fuzz");
    dd::fuzz::WriteContentFile("settings/fuzz-promotion.json", text);
    LoadPromotion(dd::fuzz::FuzzContent() / "settings" / "fuzz-promotion.json");

    dd::fuzz::WriteContentFile("scenes/fuzz-build.json", text);
    dd::Engine engine;
    std::string error;
    dd::LoadBuildList(dd::fuzz::FuzzContent() / "scenes" / "fuzz-build.json", engine.scenes(),
                      error);

    static int run = 0;
    ++run;
    LoadAsset<BallDATA>("skins", "Fuzz" + std::to_string(run), text);
    LoadAsset<dd::Material>("materials", "Fuzz/M" + std::to_string(run), text);
    return 0;
}
