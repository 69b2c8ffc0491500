/*
 * Holds the process-wide tables that describe component types, records and enums, and answers
 * lookups by name or C++ type. Builders fill them through the Add functions, while the Find
 * functions return nullptr for anything unregistered. Entries sit behind unique_ptr, so a pointer
 * handed out earlier stays valid as the tables grow.
 */
#include "platform/scene_io/registry.h"

#include <cassert>

namespace dd {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

// Registering the same type again returns the existing entry, so its fields and methods accumulate
// or are replaced rather than starting empty.
TypeInfo& ComponentRegistry::AddType(std::string name, std::type_index type) {
    auto byType = typesByType_.find(type);
    auto byName = typesByName_.find(name);
    if (byType != typesByType_.end()) {
        assert(byType->second->name == name &&
               "ComponentRegistry::Type: this C++ type is already registered under another name");
        return *byType->second;
    }
    assert(byName == typesByName_.end() &&
           "ComponentRegistry::Type: another C++ type is already registered under this name");
    (void)byName;
    // The name is copied here because the map insertion below moves from it. types_ owns the
    // entry; both maps only point at it.
    types_.push_back(std::make_unique<TypeInfo>(name, type));
    TypeInfo* info = types_.back().get();
    typesByName_[std::move(name)] = info;
    typesByType_.emplace(type, info);
    return *info;
}

StructInfo& ComponentRegistry::AddRecord(std::string name, std::type_index type) {
    auto it = records_.find(type);
    if (it != records_.end()) {
        assert(it->second->name == name &&
               "ComponentRegistry::Record: this C++ type is already registered under another name");
        return *it->second;
    }
    return *records_.emplace(type, std::make_unique<StructInfo>(std::move(name), type))
                .first->second;
}

void ComponentRegistry::AddEnum(std::type_index type, EnumInfo info) {
    // operator[] makes an empty slot for a new type. An existing EnumInfo is assigned in place, so
    // pointers from FindEnum still lead to the current values.
    auto& slot = enums_[type];
    if (slot)
        *slot = std::move(info);
    else
        slot = std::make_unique<EnumInfo>(std::move(info));
}

const TypeInfo* ComponentRegistry::FindType(std::string_view name) const {
    auto it = typesByName_.find(std::string(name));
    return it == typesByName_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::FindType(std::type_index type) const {
    auto it = typesByType_.find(type);
    return it == typesByType_.end() ? nullptr : it->second;
}

const StructInfo* ComponentRegistry::FindRecord(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : it->second.get();
}

const EnumInfo* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : it->second.get();
}

const TypeInfo* FindTypeInfo(std::string_view name) {
    return ComponentRegistry::Get().FindType(name);
}
const TypeInfo* FindTypeInfo(std::type_index type) {
    return ComponentRegistry::Get().FindType(type);
}
const StructInfo* FindRecordInfo(std::type_index type) {
    return ComponentRegistry::Get().FindRecord(type);
}
const EnumInfo* FindEnumInfo(std::type_index type) {
    return ComponentRegistry::Get().FindEnum(type);
}

// ---- StructInfo, TypeInfo ----

const FieldInfo* StructInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f->name() == field) return f.get();
    return nullptr;
}

// A replacement takes the old field's position, so the visiting order is unchanged. For fields a,
// b, c, adding b again leaves a, b, c and moves the old b to `replaced`.
void StructInfo::AddField(std::unique_ptr<FieldInfo> field) {
    for (auto& f : fields)
        if (f->name() == field->name()) {
            replaced.push_back(std::move(f));
            f = std::move(field);
            return;
        }
    fields.push_back(std::move(field));
}

// `owner` must point at the registered type itself, as TypeInfo::self returns it, because each
// field casts the void pointer straight back to that type.
void StructInfo::Visit(void* owner, FieldVisitor& visitor) const {
    for (auto& f : fields) f->Visit(owner, visitor);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

void TypeInfo::AddMethod(MethodInfo method) {
    for (auto& m : methods)
        if (m.name == method.name) {
            m = std::move(method);
            return;
        }
    methods.push_back(std::move(method));
}

}  // namespace dd
