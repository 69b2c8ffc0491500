/*
 * Reads the JSON list of scene names and hands it to the SceneManager, a name's position being its
 * build index. The whole list is checked before SetBuildList is called, so a failure part-way
 * leaves the manager's list alone. Scene files are looked for in a second pass, once every name
 * has been accepted.
 */
#include "platform/scene_io/build_list.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/field_codec.h"
#include "platform/scene_io/json_file.h"

namespace dd {

std::filesystem::path BuildListFile() {
    return Assets::ContentRoot() / "scenes" / "build.json";
}

bool LoadBuildList(const std::filesystem::path& file, SceneManager& scenes, std::string& error) {
    nlohmann::json root;
    if (!ReadJsonFile(file, root, error)) return false;
    std::string shown = Assets::DisplayPath(file);
    auto fail = [&](const std::string& message) {
        error = shown + ": " + message;
        return false;
    };
    if (!root.is_object())
        return fail("expected {\"scenes\": [names]}, got " + codec::Describe(root));
    const nlohmann::json* list = nullptr;
    // Walking the keys instead of looking up "scenes" makes a misspelt or extra key an error. An
    // empty object leaves `list` null and fails below.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "scenes") return fail("unknown key '" + it.key() + "'");
        list = &it.value();
    }
    if (!list || !list->is_array()) return fail("expected \"scenes\": an array of scene names");

    std::vector<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& v = (*list)[i];
        std::string where = "scenes" + codec::IndexStep(i) + ": ";
        if (!v.is_string() || v.get<std::string>().empty())
            return fail(where + "expected a scene name, got " + codec::Describe(v));
        std::string name = v.get<std::string>();
        if (std::find(names.begin(), names.end(), name) != names.end())
            return fail(where + "'" + name + "' is listed twice");
        std::filesystem::path scene;
        std::string bad;
        // Only the verdict on the name matters here; the path is dropped and worked out again in
        // the warning pass.
        if (!ContentFile("scenes", name, scene, bad)) return fail(where + bad);
        names.push_back(std::move(name));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        std::filesystem::path scene;
        std::string bad;
        // With an error_code, a file system error does not throw: is_regular_file returns false
        // and the scene gets the same warning as a missing one.
        std::error_code ec;
        if (ContentFile("scenes", names[i], scene, bad) &&
            !std::filesystem::is_regular_file(scene, ec))
            log::Warn("SCENE: ", shown, ": scenes", codec::IndexStep(i), ": no file ",
                      Assets::DisplayPath(scene));
    }
    scenes.SetBuildList(std::move(names));
    return true;
}

}  // namespace dd
