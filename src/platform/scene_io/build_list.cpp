/*
 * Turns a JSON list of scene names into the scene manager's build list. LoadBuildList registers
 * the record's field, lets the settings reader decode into a local BuildList with SceneNames as
 * the field's check, then tests for an empty list. SetBuildList comes last, after each step that
 * can return false.
 */
#include "platform/scene_io/build_list.h"

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/field_codec.h"
#include "platform/scene_io/json_file.h"
#include "platform/scene_io/settings_file.h"

namespace dd {

std::filesystem::path BuildListFile() {
    return Assets::ContentRoot() / "scenes" / "build.json";
}

namespace {

struct BuildList {
    std::vector<std::string> scenes;
};

// Distinct plain names, each one a file under content/scenes may have.
bool SceneNames(const std::vector<std::string>& names, DecodeContext& ctx) {
    for (size_t i = 0; i < names.size(); ++i) {
        PathScope at(ctx, codec::IndexStep(i));
        std::filesystem::path scene;
        std::string bad;
        if (names[i].empty()) return ctx.Fail("expected a scene name, got \"\"");
        // Searches just the entries before i, so the later of two equal names is reported: ["a",
        // "b", "a"] fails at index 2.
        if (std::find(names.begin(), names.begin() + i, names[i]) != names.begin() + i)
            return ctx.Fail("'" + names[i] + "' is listed twice");
        if (!ContentFile("scenes", names[i], scene, bad)) return ctx.Fail(bad);
    }
    return true;
}

void RegisterBuildListFields() {
    // The static makes registration happen on the first call alone, so loading again does not
    // repeat it.
    static const StructInfo& fields =
        SettingsRecord<BuildList>("BuildList").Field("scenes", &BuildList::scenes, SceneNames);
    (void)fields;
}

}  // namespace

bool LoadBuildList(const std::filesystem::path& file, SceneManager& scenes, std::string& error) {
    RegisterBuildListFields();
    std::string shown = Assets::DisplayPath(file);
    SettingsReader reader(SettingsFile::BuildList, shown);
    BuildList list;
    if (!reader.ReadFile(file, list)) {
        error = reader.firstProblem();
        return false;
    }
    // An empty array gets past SceneNames, whose loop then has nothing to check, so it is refused
    // here.
    if (list.scenes.empty()) {
        reader.FieldProblem("scenes", "expected an array of one or more scene names");
        error = reader.firstProblem();
        return false;
    }
    const std::vector<std::string>& names = list.scenes;
    for (size_t i = 0; i < names.size(); ++i) {
        std::filesystem::path scene;
        std::string bad;
        // With ec passed, is_regular_file returns false on a file system error instead of
        // throwing, so that case ends in the warning too.
        std::error_code ec;
        if (ContentFile("scenes", names[i], scene, bad) &&
            !std::filesystem::is_regular_file(scene, ec))
            log::Warn("SCENE: ", shown, ": scenes", codec::IndexStep(i), ": no file ",
                      Assets::DisplayPath(scene));
    }
    scenes.SetBuildList(list.scenes);
    return true;
}

}  // namespace dd
