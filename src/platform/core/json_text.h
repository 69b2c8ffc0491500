#pragma once
// Reading JSON text: the one way every content and settings file is parsed, so that no file,
// however damaged, ends the process with an exception from the JSON library.
//
//   nlohmann::json root;
//   std::string error;
//   if (!dd::ParseJsonText(text, "content/settings/ads.json", root, error)) log::Error(error);
//
// Besides syntax errors this catches what the library reports as other exceptions: numbers too
// large for a double ("1e999") and any other failure while reading. Syntax errors read
// "<shownName>: line L, column C: JSON <what>"; a number too large reads
// "<shownName>: JSON number overflow parsing '1e999' (numbers must fit a double)".
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dd {

bool ParseJsonText(std::string_view text, const std::string& shownName, nlohmann::json& out,
                   std::string& error);

// Reads `file` and parses it; `shownName` names it in errors ("<shownName>: no such file").
bool ReadJsonText(const std::filesystem::path& file, const std::string& shownName,
                  nlohmann::json& out, std::string& error);

}  // namespace dd
