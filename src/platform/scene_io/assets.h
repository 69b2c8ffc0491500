#pragma once
// The asset database: shared assets by type and name (materials, audio clips, meshes, prefabs).
// Process-wide and main-thread only. Scene files name assets; Find looks them up here.
//
//   Assets::Register<Material>("Sand", sand);        // kept until Remove or Clear
//   auto m = Assets::Find<Material>("Sand");          // nullptr when unknown and not loadable
//   Assets::SetLoader<AudioClip>([](const std::string& name) { return LoadClip(name); });
//
// A loader is tried when a name is not registered yet; what it returns is registered under the
// name, so it runs once per asset. A null result is not remembered (the file may appear later).
// Loaders belong to the rooms that know the asset type and are set at start-up. Prefabs have a
// loader from the start: content/prefabs/<name>.json (prefab.h).
//
// Optional types (sprites, sounds, skins): a scene field naming one that cannot be found or read
// is left null with a logged line naming file, object and field, and the scene still loads, so a
// damaged picture or skin never keeps the game from starting. Other types fail the file.
//
// Content root: where content/ lives. Default: found at run time (install_paths.h).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace dd {

class Assets {
public:
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();
    // A file under the content root as messages show it: "content/scenes/lvl 3.json".
    static std::string DisplayPath(const std::filesystem::path& file);

    // `asset` must not be null. Replaces an asset of the same type and name.
    template <class T>
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        RegisterErased(typeid(T), name, std::move(asset));
    }
    // The registered asset, else the loader's. On failure `why` (if given) says why, when known.
    template <class T>
    static std::shared_ptr<T> Find(const std::string& name, std::string* why = nullptr) {
        return std::static_pointer_cast<T>(FindErased(typeid(T), name, why));
    }
    template <class T>
    static void Remove(const std::string& name) {
        RemoveErased(typeid(T), name);
    }
    // `loader` is `shared_ptr<T>(const std::string& name)`, or
    // `shared_ptr<T>(const std::string& name, std::string& why)` to explain a failure.
    // Replaces the type's loader.
    template <class T, class F>
    static void SetLoader(F loader) {
        Loader erased;
        if constexpr (std::is_invocable_v<F, const std::string&, std::string&>) {
            erased = [f = std::move(loader)](const std::string& name, std::string& why) {
                return std::shared_ptr<void>(f(name, why));
            };
        } else {
            erased = [f = std::move(loader)](const std::string& name, std::string&) {
                return std::shared_ptr<void>(f(name));
            };
        }
        SetLoaderErased(typeid(T), std::move(erased));
    }
    template <class T>
    static void RemoveLoader() {
        SetLoaderErased(typeid(T), nullptr);
    }
    template <class T>
    static void SetOptional(bool optional = true) {
        SetOptionalErased(typeid(T), optional);
    }
    static bool IsOptional(std::type_index type);
    // Forgets every registered and loaded asset; loaders and optional types stay.
    static void Clear();

private:
    using Loader = std::function<std::shared_ptr<void>(const std::string&, std::string&)>;
    static void RegisterErased(std::type_index type, const std::string& name,
                               std::shared_ptr<void> asset);
    static std::shared_ptr<void> FindErased(std::type_index type, const std::string& name,
                                            std::string* why);
    static void RemoveErased(std::type_index type, const std::string& name);
    static void SetLoaderErased(std::type_index type, Loader loader);
    static void SetOptionalErased(std::type_index type, bool optional);
};

}  // namespace dd
