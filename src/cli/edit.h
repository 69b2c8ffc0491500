#pragma once
// `digdrop edit ["lvl N" | FILE]`: the level editor (editor/editor.h) in a window, or headless
// for scripts and tests. A level name opens content/scenes/<name>.json, or starts that level
// from nothing when it has no file yet; SAVE writes it there and adds it to the build list.
#include <string>

#include "cli/options.h"
#include "editor/editor.h"

namespace dd::cli {

int RunEditor(const Options& options);

// Plays a whole scene file with the autoplay bot, headless, as level validation does: the same
// seed for the same level and seed, the same time limit.
editor::ProofRun ProveScene(const std::string& sceneText, int levelNumber, int seed);

}  // namespace dd::cli
