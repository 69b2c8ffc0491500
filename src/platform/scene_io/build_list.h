#pragma once
// The build list: which scenes the game has, by build index. content/scenes/build.json:
//   {"scenes": ["Launch", "Loader", "lvl 1", "lvl 2"]}
// Index 0 is the scene the game starts in.
#include <filesystem>
#include <string>

namespace dd {

class SceneManager;

// <content root>/scenes/build.json
std::filesystem::path BuildListFile();

// Reads `file` into scenes.SetBuildList. On a missing or broken file (not a non-empty array of
// distinct, non-empty names) returns false with `error` set (the settings reader's line, without
// its tag) and leaves the build list as it was. A listed
// scene without a file only logs a warning: its load will fail and say so.
bool LoadBuildList(const std::filesystem::path& file, SceneManager& scenes, std::string& error);

}  // namespace dd
