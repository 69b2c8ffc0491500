#pragma once
// Resource folders: every prefab of a folder under content/prefabs, in name order.
//   auto sets = Resources::LoadAll<Prefab>("Prebuilds");   // content/prefabs/Prebuilds/*.json
// Each is also kept in Assets as "<folder>/<file name>" ("Prebuilds/Set 1"). A broken file is
// logged (one line naming the file, object and field) and left out; a missing folder gives an
// empty list and a warning. Subfolders are not searched. Main thread.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene_io/prefab.h"

namespace dd {

class Resources {
public:
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        static_assert(std::is_same_v<T, Prefab>, "Resources::LoadAll loads prefabs");
        return LoadAllPrefabs(folder);
    }

private:
    static std::vector<std::shared_ptr<Prefab>> LoadAllPrefabs(const std::string& folder);
};

}  // namespace dd
