#pragma once
// Scenes from JSON files: content/scenes/<name>.json. Format (docs/scene-format.md has more):
//
//   {"objects": [
//     {"name": "Region 1", "tag": "Untagged", "active": true,
//      "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [
//        {"type": "RegionGenerator", "enabled": true, "width": 40, "scale": 0.25,
//         "meshGenerator": {"object": ".", "component": "MeshGenerator"}},
//        {"type": "MeshGenerator"}],
//      "children": [ ... ]},
//     {"prefab": "Ball", "name": "Ball 3", "position": [1, 2, 0],
//      "overrides": {"Ball.isActive": true, "Child/Mesh:MeshRenderer.color": [1, 0, 0, 1]}}
//   ]}
//
// Every object key may be left out: name "GameObject", tag "Untagged", active, at the origin,
// unrotated, scale 1, no components or children; components are enabled and keep the field
// values their C++ type gives them unless the file sets them. Rotation is Euler degrees, applied
// z, then x, then y. Any other key is an error.
// Field values by C++ kind: field_codec.h. References are paths of names from the file's roots
// ("Level/Camera"), "." for the object holding the field, or "./Child/Sub" below it; the first
// object of a name wins, and names containing '/' cannot be reached. Prefab instances name a
// prefab (prefab.h); their "overrides" set fields inside the copy, "[child/path:]Type.field",
// and may refer to objects of this file. A prefab instance takes no components or children.
//
// Nothing half-loads: Prepare reads and checks the whole file (types, fields, value kinds,
// references, assets, prefabs) before anything is created. Errors are one line naming the file,
// the object and the field:
//   content/scenes/lvl 3.json: object 'Finish': component 'Finish': unknown field 'waitTimr'
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene_manager.h"

namespace dd {

// Reads <content root>/scenes/<name>.json afresh on every Prepare (the prefabs it uses are kept
// in Assets once read). Main thread.
class SceneFileSource : public SceneSource {
public:
    std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) override;
    // A scene read ahead (a caller checking that it loads before loading it): the next Prepare
    // of that name hands it out instead of reading the file again.
    void Keep(std::string name, std::unique_ptr<PreparedScene> prepared);

    // Scenes made in code: for a name the maker knows it returns the scene itself, or the name of
    // the file to read in its place; for any other, neither, and the file of that name is read.
    struct Made {
        std::shared_ptr<const nlohmann::json> scene;
        std::string fileName;
    };
    using Maker = std::function<Made(const std::string& name)>;
    void SetMaker(Maker maker) { maker_ = std::move(maker); }

private:
    Maker maker_;
    std::string keptName_;
    std::unique_ptr<PreparedScene> kept_;
};

// The same for any file (tools that check levels). Instantiate creates the objects through
// Engine::CreateObjectForBuilding, sets fields and references, then runs FinishBuilding on each
// root in file order, so Awake/OnEnable run in file order with everything already set.
std::unique_ptr<PreparedScene> PrepareSceneFile(const std::filesystem::path& file,
                                                std::string& error);
// A scene held in memory; `shownName` names it in errors.
std::unique_ptr<PreparedScene> PrepareSceneJson(const nlohmann::json& scene,
                                                const std::string& shownName, std::string& error);

}  // namespace dd
