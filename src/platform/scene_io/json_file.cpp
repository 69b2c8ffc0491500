/*
 * Checks a folder-relative content name and turns it into a .json path, and reads JSON with errors
 * that show the display path; building a path never checks that the file exists.
 */
#include "platform/scene_io/json_file.h"

#include "platform/scene_io/assets.h"

namespace dd {

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    return ReadJsonText(file, Assets::DisplayPath(file), out, error);
}

bool ContentFile(std::string_view folder, const std::string& name, std::filesystem::path& out,
                 std::string& error) {
    bool plain = !name.empty() && name.front() != '/' && name.find('\\') == std::string::npos &&
                 name.find('\0') == std::string::npos;
    // `<=` lets a trailing slash give one last empty step: "a/" is checked again at start 2 and
    // refused, while "Ball" stops at start 5.
    for (size_t start = 0; plain && start <= name.size();) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view step(name.data() + start, end - start);
        if (step.empty() || step == "." || step == "..") plain = false;
        start = end + 1;
    }
    if (!plain) {
        error = "bad name '" + name + "': expected a name like \"Ball\" or \"Prebuilds/Set 1\"";
        return false;
    }
    out = Assets::ContentRoot() / std::string(folder) / (name + ".json");
    return true;
}

}  // namespace dd
