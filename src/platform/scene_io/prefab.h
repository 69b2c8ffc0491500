#pragma once
// Prefabs: object trees kept as assets and copied into the scene on demand (balls, obstacle
// sets). A prefab file is content/prefabs/<name>.json in the scene format (docs/scene-format.md)
// with exactly one root object; it may itself contain prefab instances.
//
//   auto ball = Assets::Find<Prefab>("Ball");                  // read and checked once
//   GameObject* b = Instantiate(*ball, parent, {1, 2, 0}, glm::quat(1, 0, 0, 0));
//
// A prefab is immutable and engine-independent: instantiating it creates new objects in the
// current engine, with every field set and every reference inside the prefab pointing at the new
// copies before any Awake runs.
#include <cstddef>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace dd {

class GameObject;
class Transform;
namespace scene {
struct Plan;
}

class Prefab {
public:
    // How many prefabs deep instances may go (a prefab holding an instance of one holding ...).
    static constexpr size_t kMaxPrefabNesting = 16;

    Prefab(std::string name, std::shared_ptr<const scene::Plan> plan);

    const std::string& name() const { return name_; }  // "Ball", "Prebuilds/Set 1"
    const std::string& rootName() const;

    // Reads and checks content/prefabs/<name>.json. nullptr with `error` set (one line naming the
    // file, object and field) when it is missing or broken. Does not look in or fill Assets:
    // call Assets::Find<Prefab>(name), which uses this as its loader and keeps the result.
    static std::shared_ptr<Prefab> Load(const std::string& name, std::string& error);

    // For scene_io.
    const scene::Plan& plan() const { return *plan_; }
    const std::shared_ptr<const scene::Plan>& sharedPlan() const { return plan_; }

private:
    std::string name_;
    std::shared_ptr<const scene::Plan> plan_;
};

// A copy of the prefab under `parent` (a root when null) at a world position and rotation; its
// scale is the prefab's. Main thread, with a current engine; never during engine teardown.
GameObject* Instantiate(const Prefab& prefab, Transform* parent, glm::vec3 position,
                        glm::quat rotation);
GameObject* Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
// Keeps the prefab root's own pose, relative to `parent`.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace dd
