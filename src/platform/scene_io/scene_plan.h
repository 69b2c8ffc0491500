#pragma once
// A scene or prefab file read and checked: everything needed to create its objects, with every
// type, field, reference and asset already resolved. Internal to scene_io: the parser makes
// plans (scene_parser.h), the builder turns them into objects (scene_builder.h). Plans are
// immutable once made and shared (a prefab's plan by every file that instantiates it).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene_io/registry_info.h"

namespace dd::scene {

// Placeholder ids carry this generation and an index into Plan::refs. The engine's generations
// count up from 1 process-wide and never get near it.
inline constexpr uint32_t kPlaceholderGeneration = 0xffffffffu;

struct PlannedField {
    const FieldInfo* field = nullptr;
    FieldSetter set;
};

struct PlannedComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<PlannedField> fields;
};

// A field set on a component inside a prefab instance.
struct PlannedOverride {
    int object = 0;  // Plan::outline index
    int slot = 0;    // component index on that object
    const TypeInfo* type = nullptr;
    PlannedField value;
};

struct Plan;

struct PlannedObject {
    int parent = -1;  // index in Plan::objects; -1 for a root
    // Unset values of a prefab instance keep the prefab's own.
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    std::vector<PlannedComponent> components;
    std::shared_ptr<const Plan> prefab;  // set for a prefab instance (which has no components)
    std::vector<PlannedOverride> overrides;
};

// Every object the plan creates, prefab contents included, in creation order.
struct OutlineNode {
    std::string name;
    int parent = -1;  // outline index
    std::vector<const TypeInfo*> components;
};

// What a placeholder stands for.
struct RefTarget {
    int object = 0;  // outline index
    int slot = -1;   // component index on the object; -1 for the object itself
};

struct Plan {
    std::string file;                    // as messages show it
    std::vector<PlannedObject> objects;  // file order; parents before their children
    std::vector<OutlineNode> outline;
    std::vector<RefTarget> refs;
};

}  // namespace dd::scene
