/*
 * Prepares scenes in two stages: a file or JSON value is first parsed into a plan, and objects are
 * created only when the prepared scene is instantiated. Errors therefore surface as nullptr before
 * the engine is touched. SceneFileSource picks the input for a scene name.
 */
#include "platform/scene_io/scene_file.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/scene_io/json_file.h"
#include "platform/scene_io/scene_builder.h"
#include "platform/scene_io/scene_parser.h"

namespace dd {

namespace {
class PreparedFile final : public PreparedScene {
public:
    explicit PreparedFile(std::shared_ptr<const scene::Plan> plan) : plan_(std::move(plan)) {}
    void Instantiate(Engine& engine) override {
        // All trees count as built before the first Awake, so Awake can find later roots.
        engine.FinishBuilding(scene::BuildPlan(*plan_, engine, nullptr));
    }

private:
    std::shared_ptr<const scene::Plan> plan_;
};
}  // namespace

std::unique_ptr<PreparedScene> PrepareSceneFile(const std::filesystem::path& file,
                                                std::string& error) {
    auto plan = scene::ParseFile(file, scene::FileKind::Scene, error);
    if (!plan) return nullptr;
    return std::make_unique<PreparedFile>(std::move(plan));
}

std::unique_ptr<PreparedScene> PrepareSceneJson(const nlohmann::json& scene,
                                                const std::string& shownName, std::string& error) {
    auto plan = scene::ParseJson(scene, shownName, scene::FileKind::Scene, error);
    if (!plan) return nullptr;
    return std::make_unique<PreparedFile>(std::move(plan));
}

// Tries the kept scene first, then the maker's JSON, then a file. If the maker gives neither JSON
// nor a file name, `name` itself is looked up under "scenes".
std::unique_ptr<PreparedScene> SceneFileSource::Prepare(const std::string& name,
                                                        std::string& error) {
    // Moving out empties kept_, so a kept scene serves one request; the next one for that name is
    // prepared afresh.
    if (kept_ && name == keptName_) return std::move(kept_);
    std::string fileName = name;
    if (maker_) {
        Made made = maker_(name);
        if (made.scene) return PrepareSceneJson(*made.scene, name, error);
        if (!made.fileName.empty()) fileName = made.fileName;
    }
    std::filesystem::path file;
    if (!ContentFile("scenes", fileName, file, error)) return nullptr;
    return PrepareSceneFile(file, error);
}

// Holds one scene at a time: keeping another destroys the previous one if it was not taken.
void SceneFileSource::Keep(std::string name, std::unique_ptr<PreparedScene> prepared) {
    keptName_ = std::move(name);
    kept_ = std::move(prepared);
}

}  // namespace dd
