#pragma once
// Where the game keeps its data: prefs.sqlite and the local stores of the services.
#include <filesystem>
#include <optional>
#include <string>

namespace dd {

// The data directory, chosen in this order:
//   1. `flag`, the value of --data-dir, when given and not empty, as given (may be relative);
//   2. $XDG_DATA_HOME/digdrop, when XDG_DATA_HOME is an absolute path (an empty or relative
//      value is ignored, as the XDG base directory rules ask);
//   3. $HOME/.local/share/digdrop, with HOME from the environment or else the user database;
//   4. ./digdrop-data when no home can be found at all (logged).
// Reads the environment; creates nothing (PrefStore::Open creates the directories it needs).
std::filesystem::path ResolveDataDir(const std::optional<std::string>& flag);

// The preference file inside a data directory: `dataDir / "prefs.sqlite"`.
std::filesystem::path PrefsFilePath(const std::filesystem::path& dataDir);

}  // namespace dd
