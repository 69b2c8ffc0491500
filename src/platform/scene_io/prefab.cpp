/*
 * Turns prefab files into shared, read-only plans and builds live objects from them. Load parses a
 * file and wraps the resulting plan. Each Instantiate builds the plan under the parent, optionally
 * places the root, and calls FinishBuilding last.
 */
#include "platform/scene_io/prefab.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/scene_io/json_file.h"
#include "platform/scene_io/scene_builder.h"
#include "platform/scene_io/scene_parser.h"

namespace dd {

Prefab::Prefab(std::string name, std::shared_ptr<const scene::Plan> plan)
    : name_(std::move(name)), plan_(std::move(plan)) {}

const std::string& Prefab::rootName() const {
    // Needs a non-empty outline; its first entry is the root.
    return plan_->outline.front().name;
}

std::shared_ptr<Prefab> Prefab::Load(const std::string& name, std::string& error) {
    // Prefabs being read right now, outermost first: a prefab that contains itself would never end.
    static std::vector<std::string> loading;
    // If A holds B and B holds A, the list is [A, B] when A is asked for again, so it stops here.
    if (std::find(loading.begin(), loading.end(), name) != loading.end()) {
        error = "prefab '" + name + "' contains itself";
        return nullptr;
    }
    // A long chain without a cycle would still run the stack out.
    if (loading.size() >= kMaxPrefabNesting) {
        // Sixteen loads may be in progress at once; a seventeenth nested one is refused.
        error = "prefabs nested more than " + std::to_string(kMaxPrefabNesting) + " deep";
        return nullptr;
    }
    std::filesystem::path file;
    if (!ContentFile("prefabs", name, file, error)) return nullptr;
    loading.push_back(name);
    auto plan = scene::ParseFile(file, scene::FileKind::Prefab, error);
    // Popped before the result is checked, so a failed parse doesn't make the next attempt look
    // like a cycle.
    loading.pop_back();
    if (!plan) return nullptr;
    return std::make_shared<Prefab>(name, std::move(plan));
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, glm::vec3 position,
                        glm::quat rotation) {
    Engine& engine = Engine::Current();
    GameObject* root = scene::BuildPlan(prefab.plan(), engine, parent).front();
    // The pose must be set before FinishBuilding, so that step already sees the root in its final
    // place.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    engine.FinishBuilding(*root);
    return root;
}

GameObject* Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    return Instantiate(prefab, parent, position, rotation);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Engine& engine = Engine::Current();
    GameObject* root = scene::BuildPlan(prefab.plan(), engine, parent).front();
    engine.FinishBuilding(*root);
    return root;
}

}  // namespace dd
