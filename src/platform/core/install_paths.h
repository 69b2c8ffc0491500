#pragma once
// Where the game's shipped files are, found at run time so a build runs from its build tree, from
// an installed or copied folder, and in the browser alike:
//   content:  --content DIR, else the first of  <program dir>/content,
//             <program dir>/../share/digdrop/content, a content/ folder beside any of the program
//             dir's parents (the build tree), ./content
//   fonts:    <program dir>/fonts, <program dir>/../share/digdrop/fonts, the system's DejaVu folder
// A folder counts as content when it holds scenes/build.json. Main thread only.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace dd::install_paths {

// The folder of the running program ("/" in a browser page, the script's folder under node).
std::filesystem::path ProgramDir();

// The content folder in use: the one set, else the first found from ProgramDir(), else "content".
const std::filesystem::path& ContentDir();
void SetContentDir(std::filesystem::path dir);
// The content folders to try for a program in `programDir`, first choice first.
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& programDir);
bool IsContentDir(const std::filesystem::path& dir);
// The first of ContentCandidates(programDir) that is a content folder.
std::optional<std::filesystem::path> FindContentDir(const std::filesystem::path& programDir);

// A font file by name (e.g. "DejaVuSans.ttf"): the first place that has it, else the system path
// (so a missing font is reported under the name a user can install).
std::filesystem::path FontFile(std::string_view name);
std::vector<std::filesystem::path> FontDirs(const std::filesystem::path& programDir);
std::filesystem::path FindFont(const std::vector<std::filesystem::path>& dirs,
                               std::string_view name);

}  // namespace dd::install_paths
