#pragma once
// Reading content files. Internal to scene_io.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/json_text.h"

namespace dd {

// ReadJsonText (platform/core/json_text.h) with the file shown relative to the content root.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

// <content root>/<folder>/<name>.json. False when `name` is not a plain relative name ("Ball",
// "Prebuilds/Set 1"): empty, absolute, or with empty or ".." steps.
bool ContentFile(std::string_view folder, const std::string& name, std::filesystem::path& out,
                 std::string& error);

}  // namespace dd
