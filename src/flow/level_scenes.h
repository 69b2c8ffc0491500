#pragma once
// Which scene plays a level: "lvl 1" to the last level of the build list for the shipped levels.
// Past them, "lvl N" made by the level generator (flow/level_generator.h) once the bot has proven
// one of N's candidates and the data directory holds its index; or, when the levels setting says
// so or no candidate of N is proven, the last shipped scene again (its obstacle sets random) while
// the level number keeps counting.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "flow/level_generator.h"

// content/settings/levels.json.
struct LevelSettings {
    bool generated = true;  // false: every level past the shipped ones replays the last one
    int proofSeeds = 5;     // a candidate is proven when the bot wins it for seeds 1..proofSeeds
    int candidates = 8;     // candidates tried for a level before it falls back to the replay
    int proveAhead = 10;    // levels past the player's frontier proven at launch
};
const LevelSettings& GeneratedLevelSettings();  // read once
LevelSettings ParseLevelSettings(std::string_view jsonText, const std::string& fileName);

// The highest "lvl N" of the build list (11 before one is set).
int LastShippedLevel();

std::string LevelSceneName(int level);

// The preference key of level N's chosen candidate: "GeneratedLevel N"; -1 there means none of
// its candidates proved. Beside it, "GeneratedLevel N Parts" stamps the parts it was proven with:
// a choice proven with other parts (new obstacle pieces, another frame) counts as not proven.
std::string ChosenCandidateKey(int level);
std::optional<int> ChosenCandidate(int level);
void StoreChosenCandidate(int level, int chosen);
// A stamp of the current content's parts and the generator's grammar ("" when they cannot be read).
std::string GeneratedPartsStamp();

// The layout of candidate `candidate` of generated level `level`.
std::optional<levelgen::Layout> GeneratedLevelLayout(int level, int candidate, std::string& error);
// The scene of candidate `candidate` of generated level `level`; nullopt with `error` set when
// the parts cannot be read.
std::optional<nlohmann::json> GeneratedLevelScene(int level, int candidate, std::string& error);

// What the scene source loads for `name`: a generated scene, or the name of the file to read
// instead (the replay), or nothing for any other scene.
struct LevelSceneChoice {
    std::optional<nlohmann::json> scene;
    std::string fileName;
};
LevelSceneChoice ChooseLevelScene(const std::string& name);

// Sets GameManager::Currentlevel to the highest unlocked level and loads its scene at the end of
// the frame, replacing the current one.
void LoadUnlockedLevel();
