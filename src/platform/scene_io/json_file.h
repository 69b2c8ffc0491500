#pragma once
// Reading content files. Internal to scene_io.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dd {

// Errors read "<file as shown>: <what>", syntax errors with line and column.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
bool ParseJsonText(const std::string& text, const std::string& shownName, nlohmann::json& out,
                   std::string& error);

// <content root>/<folder>/<name>.json. False when `name` is not a plain relative name ("Ball",
// "Prebuilds/Set 1"): empty, absolute, or with empty or ".." steps.
bool ContentFile(std::string_view folder, const std::string& name, std::filesystem::path& out,
                 std::string& error);

}  // namespace dd
