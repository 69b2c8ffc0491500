#pragma once
// Reads a scene or prefab file into a checked Plan (scene_plan.h). Internal to scene_io; the
// format is described in docs/scene-format.md and scene_file.h.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene_io/scene_plan.h"

namespace dd::scene {

enum class FileKind { Scene, Prefab };  // a prefab file holds exactly one root object

// nullptr with `error` set to one line naming the file, the object and the field:
//   content/scenes/lvl 3.json: object 'Level/Finish': component 'Finish': unknown field 'waitTimr'
std::shared_ptr<const Plan> ParseFile(const std::filesystem::path& file, FileKind kind,
                                      std::string& error);
std::shared_ptr<const Plan> ParseJson(const nlohmann::json& root, std::string shownName,
                                      FileKind kind, std::string& error);

}  // namespace dd::scene
