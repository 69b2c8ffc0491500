/*
 * Keeps shared assets in one process-wide store, keyed by type and then by name. Pointers are held
 * as shared_ptr<void>; the templates in the header pass typeid(T) and cast back to the same T, so
 * key and content must agree. A lookup tries the map first, then the type's loader, and stores
 * what that returns.
 */
#include "platform/scene_io/assets.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/install_paths.h"
#include "platform/scene_io/prefab.h"
#include "platform/scene_io/type_name.h"

namespace dd {

namespace {
struct Store {
    std::unordered_map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>>
        assets;
    std::unordered_map<std::type_index,
                       std::function<std::shared_ptr<void>(const std::string&, std::string&)>>
        loaders;
    std::unordered_set<std::type_index> optional;

    Store() {
        loaders[typeid(Prefab)] = [](const std::string& name, std::string& why) {
            return std::shared_ptr<void>(Prefab::Load(name, why));
        };
    }
};

// Built on first use, so registration during static initialisation works in any order.
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

void Assets::SetContentRoot(std::filesystem::path root) {
    install_paths::SetContentDir(std::move(root));
}

const std::filesystem::path& Assets::ContentRoot() {
    return install_paths::ContentDir();
}

std::string Assets::DisplayPath(const std::filesystem::path& file) {
    std::filesystem::path root = ContentRoot().lexically_normal();
    // A trailing slash leaves the filename empty, and the last folder's name is needed below.
    if (root.has_relative_path() && root.filename().empty())
        root = root.parent_path();  // "content/"
    std::filesystem::path rel = file.lexically_normal().lexically_relative(root);
    // Outside the root the path is shown as given. The empty test must come first, since an empty
    // path has no first element to read.
    if (rel.empty() || *rel.begin() == "..") return file.generic_string();
    return (root.filename() / rel).generic_string();
}

void Assets::RegisterErased(std::type_index type, const std::string& name,
                            std::shared_ptr<void> asset) {
    // A stored null would count as found and keep the loader from being tried.
    if (!asset) return;
    TheStore().assets[type][name] = std::move(asset);
}

std::shared_ptr<void> Assets::FindErased(std::type_index type, const std::string& name,
                                         std::string* why) {
    Store& s = TheStore();
    if (auto t = s.assets.find(type); t != s.assets.end())
        if (auto a = t->second.find(name); a != t->second.end()) return a->second;
    auto l = s.loaders.find(type);
    if (l == s.loaders.end() || !l->second) {
        if (why) *why = "not registered, and no loader for " + ReadableTypeName(type) + " assets";
        return nullptr;
    }
    // The loader may find or register other assets: call a copy, then look the maps up again.
    auto loader = l->second;
    std::string reason;
    std::shared_ptr<void> asset = loader(name, reason);
    if (!asset) {
        if (why) *why = reason;
        return nullptr;
    }
    // Replaces anything the loader itself registered under this name.
    s.assets[type][name] = asset;
    return asset;
}

void Assets::RemoveErased(std::type_index type, const std::string& name) {
    Store& s = TheStore();
    if (auto t = s.assets.find(type); t != s.assets.end()) t->second.erase(name);
}

// An empty loader removes the entry, which is how RemoveLoader works.
void Assets::SetLoaderErased(std::type_index type, Loader loader) {
    if (loader)
        TheStore().loaders[type] = std::move(loader);
    else
        TheStore().loaders.erase(type);
}

void Assets::SetOptionalErased(std::type_index type, bool optional) {
    if (optional)
        TheStore().optional.insert(type);
    else
        TheStore().optional.erase(type);
}

bool Assets::IsOptional(std::type_index type) {
    return TheStore().optional.contains(type);
}

// Assets still held elsewhere live on, so a later Find may load a second copy beside them.
void Assets::Clear() {
    TheStore().assets.clear();
}

}  // namespace dd
