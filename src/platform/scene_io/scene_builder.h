#pragma once
// Turns a Plan into objects. Internal to scene_io.
#include <vector>

#include "platform/scene_io/scene_plan.h"

namespace dd {
class Engine;
class GameObject;
class Transform;
}  // namespace dd

namespace dd::scene {

// Creates the plan's objects in `engine` under `parent` (roots when null), sets every field and
// override and points every reference at the created objects. Nothing is awake yet: the caller
// runs Engine::FinishBuilding on each returned root, in order. Cannot fail.
std::vector<GameObject*> BuildPlan(const Plan& plan, Engine& engine, Transform* parent);

}  // namespace dd::scene
