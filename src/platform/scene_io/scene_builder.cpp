/*
 * Builds live objects from a checked plan. Build walks the planned objects in order, calling
 * itself for prefab instances, and appends to one shared `created` list whose order matches the
 * plan's outline. Field setters first leave placeholder ids in the components; once every object
 * of that plan exists, Resolver swaps them for real ids.
 */
#include "platform/scene_io/scene_builder.h"

#include "platform/core/engine.h"

namespace dd::scene {

namespace {
// Replaces one plan's placeholders with the ids of what it created. `base` is where the plan's
// objects start in `created`.
class Resolver final : public FieldVisitor {
public:
    Resolver(const Plan& plan, const std::vector<GameObject*>& created, size_t base)
        : plan_(plan), created_(created), base_(base) {}
    void Reference(Id& id) override {
        // The index picks an entry of this plan's refs. With base 10, an entry {4, 1} becomes the
        // id of the second component of created[14]; a negative slot means the object itself.
        if (id.generation != kPlaceholderGeneration || id.index >= plan_.refs.size()) return;
        const RefTarget& t = plan_.refs[id.index];
        GameObject* object = created_[base_ + size_t(t.object)];
        id = t.slot < 0 ? object->id() : object->components()[size_t(t.slot)]->id();
    }

private:
    const Plan& plan_;
    const std::vector<GameObject*>& created_;
    size_t base_;
};

// A component whose placeholders still need resolving. An override lists just its own field,
// because the nested Build has already resolved the others against the prefab's plan.
struct Written {
    Component* component;
    const TypeInfo* type;
    const FieldInfo* field;  // null: every field of the component
};

// Appends the plan's objects to `created` in outline order; fills `roots` when given.
void Build(const Plan& plan, Engine& engine, Transform* parent, std::vector<GameObject*>& created,
           std::vector<GameObject*>* roots) {
    size_t base = created.size();
    // Indexed like plan.objects, where a prefab instance is one entry, while `created` holds each
    // of its objects. After a plain object and a three-object prefab, the next object is own[2]
    // but created[base + 4].
    std::vector<GameObject*> own(plan.objects.size(), nullptr);
    std::vector<Written> written;  // what this plan's placeholders may sit in
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        const PlannedObject& po = plan.objects[i];
        Transform* under = po.parent < 0 ? parent : &own[size_t(po.parent)]->transform();
        GameObject* object = nullptr;
        if (po.prefab) {
            size_t start = created.size();
            Build(*po.prefab, engine, under, created, nullptr);  // resolves its own references
            // A prefab has exactly one root and it is created first, so it sits at `start`.
            object = created[start];
        } else {
            object = engine.CreateObjectForBuilding(*po.name, under);
            created.push_back(object);
            for (const PlannedComponent& pc : po.components) {
                std::unique_ptr<Component> c = pc.type->create();
                c->SetEnabled(pc.enabled);
                Component* added = object->AddComponent(std::move(c));
                void* self = pc.type->self(*added);
                for (const PlannedField& f : pc.fields) f.set(self);
                written.push_back({added, pc.type, nullptr});
            }
        }
        if (po.name) object->SetName(*po.name);
        if (po.tag) object->SetTag(*po.tag);
        if (po.active) object->SetActive(*po.active);  // held back while building: no callbacks
        Transform& t = object->transform();
        if (po.position) t.SetLocalPosition(*po.position);
        if (po.rotation) t.SetLocalRotation(*po.rotation);
        if (po.scale) t.SetLocalScale(*po.scale);
        // Set after the nested Build, so these values replace the prefab's own.
        for (const PlannedOverride& o : po.overrides) {
            Component* c = created[base + size_t(o.object)]->components()[size_t(o.slot)].get();
            o.value.set(o.type->self(*c));
            written.push_back({c, o.type, o.value.field});
        }
        own[i] = object;
        if (roots && po.parent < 0) roots->push_back(object);
    }
    // Has to wait for the whole loop: a reference may point at an object further down the file.
    Resolver resolve(plan, created, base);
    for (const Written& w : written) {
        void* self = w.type->self(*w.component);
        if (w.field)
            w.field->Visit(self, resolve);
        else
            w.type->Visit(self, resolve);
    }
}
}  // namespace

std::vector<GameObject*> BuildPlan(const Plan& plan, Engine& engine, Transform* parent) {
    std::vector<GameObject*> created, roots;
    created.reserve(plan.outline.size());
    Build(plan, engine, parent, created, &roots);
    return roots;
}

}  // namespace dd::scene
