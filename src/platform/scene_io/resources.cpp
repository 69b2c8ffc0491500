/*
 * Lists the .json files directly inside one prefab folder and loads each through Assets, leaving
 * out those that fail with a log line apiece.
 */
#include "platform/scene_io/resources.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/json_file.h"

namespace dd {

std::vector<std::shared_ptr<Prefab>> Resources::LoadAllPrefabs(const std::string& folder) {
    std::vector<std::shared_ptr<Prefab>> out;
    std::filesystem::path dir;
    std::string error;
    // ContentFile checks the folder name; the ".json" it appends is dropped again.
    if (!ContentFile("prefabs", folder, dir, error)) {
        log::Problem("ASSETS: ", error);
        return out;
    }
    dir.replace_extension();
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code overloads keep a missing or unreadable folder from throwing; an error ends
    // the loop with the names found so far.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            names.push_back(it->path().stem().string());
    if (ec && names.empty()) {
        log::Warn("ASSETS: no prefab folder ", Assets::DisplayPath(dir));
        return out;
    }
    // Directory iteration promises no order, so the names are sorted to make it stable. The
    // comparison goes character by character: "Set 10" comes before "Set 2".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string why;
        if (auto p = Assets::Find<Prefab>(folder + "/" + name, &why))
            out.push_back(std::move(p));
        else
            log::Problem("ASSETS: ", why);
    }
    return out;
}

}  // namespace dd
