#pragma once
// What the component registry knows about a type: its fields, its methods, how to make one.
// Filled through ComponentRegistry (registry.h); read by the scene parser, the builder and the
// cloners. Entries live as long as the process and never move, so plans may keep pointers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/id.h"

namespace dd {

class CallList;
class Component;
class DecodeContext;

// Walks the references a value holds (Ref<>, ObjectRef, CallList targets), including those inside
// vectors, arrays and nested records.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Reference(Id& id) = 0;        // every object or component reference
    virtual void Calls(CallList& /*list*/) {}  // every bound call list, before its targets
};

// Writes a decoded value into its owner (the registered component type or record, as void*).
using FieldSetter = std::function<void(void* owner)>;

class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    // Checks `value` completely; on success `out` writes it. False with ctx's error set.
    virtual bool Decode(const nlohmann::json& value, DecodeContext& ctx,
                        FieldSetter& out) const = 0;
    virtual void Visit(void* owner, FieldVisitor& visitor) const = 0;

private:
    std::string name_;
};

// A component type or a plain record: a name and named fields.
struct StructInfo {
    std::string name;
    std::type_index type;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<std::unique_ptr<FieldInfo>> replaced;  // kept alive: plans may point at them

    StructInfo(std::string n, std::type_index t) : name(std::move(n)), type(t) {}
    const FieldInfo* FindField(std::string_view field) const;
    void AddField(std::unique_ptr<FieldInfo> field);  // replaces one of the same name
    void Visit(void* owner, FieldVisitor& visitor) const;
};

// A method that bound calls may invoke: no argument, or one bool, number or string "arg".
struct MethodInfo {
    std::string name;
    std::string argType;  // "" for none, else "bool", "int", "float", "string", ... for messages
    // Reads `arg` (null when the call gives none) and makes the call. False with ctx's error set.
    std::function<bool(const nlohmann::json* arg, DecodeContext& ctx,
                       std::function<void(Component&)>& call)>
        bind;
};

struct TypeInfo : StructInfo {
    std::unique_ptr<Component> (*create)() = nullptr;
    void* (*self)(Component&) = nullptr;  // the component as its registered type, for fields
    void (*throwNull)() = nullptr;        // throws a null pointer of the type, see IsA
    std::vector<MethodInfo> methods;

    using StructInfo::StructInfo;
    const MethodInfo* FindMethod(std::string_view method) const;
    void AddMethod(MethodInfo method);  // replaces one of the same name
};

// True when components of `type` are B (B itself or derived from it). Answered by the language's
// own handler matching (a thrown T* is caught as B*), so it needs no instance of the type.
template <class B>
bool IsA(const TypeInfo& type) {
    if constexpr (std::is_same_v<B, Component>) {
        return true;
    } else {
        try {
            type.throwNull();
        } catch (B*) {
            return true;
        } catch (...) {
        }
        return false;
    }
}

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
};

// Lookups in the process-wide registry; nullptr when not registered.
const TypeInfo* FindTypeInfo(std::string_view name);
const TypeInfo* FindTypeInfo(std::type_index type);
const StructInfo* FindRecordInfo(std::type_index type);
const EnumInfo* FindEnumInfo(std::type_index type);

}  // namespace dd
