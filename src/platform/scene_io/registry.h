#pragma once
// The component registry: the component types scene files may name, their fields, and the
// methods bound calls (buttons, pointer triggers) may invoke. Process-wide. Fill it at start-up
// on the main thread before any scene or prefab is read; it is only read afterwards.
//
// One line per type, per field and per method:
//   reg.Enum<CutterType>({{"Circle", CutterType::Circle}, {"Rectangle", CutterType::Rectangle}});
//   reg.Record<ColorSet>("ColorSet").Field("active", &ColorSet::active);
//   reg.Type<RegionGenerator>("RegionGenerator")
//       .Field("scale", &RegionGenerator::scale)
//       .Field("width", &RegionGenerator::width)
//       .Field("radius", &Cutter::radius, dd::FieldRange::Above(0, 20))  // load-time bounds
//       .Method("GenerateMap", &RegionGenerator::GenerateMap);  // bindable from call lists
//
// The field kind follows the member's C++ type; field_codec.h lists the kinds and how files
// write them. Fields may be members of a base class of T. Methods take no argument, or one
// bool, integer, floating-point or std::string argument (the call's "arg"); a result is ignored.
// Registering a type again is harmless: fields and methods of the same name are replaced.
//
// Type<T> needs T() (files create components with it) and T(const T&): it also registers T's
// cloner with Engine::RegisterCloner, so Engine::Instantiate can copy live objects. A copy
// shares nothing with the original but assets; its references into the copied tree point at the
// copies, and its call lists keep their bound calls but not the listeners added in code (those
// may capture the original).
//
// Rooms: every room that defines components registers them in one function of its own,
// declared in the room's register_components.h and called once at start-up by the program
// (src/cli) before the first scene loads:
//   // src/terrain/register_components.h
//   namespace dd { class ComponentRegistry; }
//   void RegisterTerrainComponents(dd::ComponentRegistry& reg);
//   // src/terrain/register_components.cpp (the only file of the room that includes registry.h)
//   void RegisterTerrainComponents(dd::ComponentRegistry& reg) {
//       reg.Enum<...>(...);
//       reg.Type<RegionGenerator>("RegionGenerator").Field(...);
//   }
//   // start-up
//   auto& reg = dd::ComponentRegistry::Get();
//   dd::RegisterEngineComponents(reg);  // platform/bind
//   RegisterTerrainComponents(reg);
// Register enums and records before a file that uses them is read (any order among themselves).
#include <cassert>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/scene_io/field_codec.h"
#include "platform/scene_io/registry_info.h"

namespace dd {

template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    // `name` is the type as files write it ("type": "RegionGenerator").
    template <class T>
    TypeBuilder<T> Type(std::string name);
    // A plain struct used as a field (or inside vectors and arrays of fields).
    template <class R>
    RecordBuilder<R> Record(std::string name);
    template <class E>
    void Enum(std::initializer_list<std::pair<const char*, E>> names);

    const TypeInfo* FindType(std::string_view name) const;
    const TypeInfo* FindType(std::type_index type) const;
    const StructInfo* FindRecord(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;

    // For the builders. Asserts when a name and a C++ type disagree with an earlier registration.
    TypeInfo& AddType(std::string name, std::type_index type);
    StructInfo& AddRecord(std::string name, std::type_index type);
    void AddEnum(std::type_index type, EnumInfo info);

private:
    ComponentRegistry() = default;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> typesByName_;
    std::unordered_map<std::type_index, TypeInfo*> typesByType_;
    std::unordered_map<std::type_index, std::unique_ptr<StructInfo>> records_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
};

// ---- field and method plumbing ----

namespace codec {

// A data member M of class C, reached from an owner of registered type Owner (C or derived).
// With a range, every number the decoded value holds must lie within it (FieldRange).
template <class Owner, class C, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M C::*member, std::optional<FieldRange> range = std::nullopt)
        : FieldInfo(std::move(name)), member_(member), range_(range) {}
    bool Decode(const json& value, DecodeContext& ctx, FieldSetter& out) const override {
        Setter<M> set;
        if (!Codec<M>::Decode(value, ctx, set)) return false;
        if (range_ && !CheckRange(set, ctx)) return false;
        out = [member = member_, set = std::move(set)](void* owner) {
            set(static_cast<Owner*>(owner)->*member);
        };
        return true;
    }
    void Visit(void* owner, FieldVisitor& visitor) const override {
        Codec<M>::Visit(static_cast<Owner*>(owner)->*member_, visitor);
    }

private:
    bool CheckRange(const Setter<M>& set, DecodeContext& ctx) const;

    M C::*member_;
    std::optional<FieldRange> range_;
};

// Numbers, glm vectors of them, and containers of those: what a FieldRange can bound.
template <class M>
constexpr bool IsNumeric() {
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>)
        return true;
    else if constexpr (requires {
                           typename M::value_type;
                           M::length();
                       })  // glm vectors
        return IsNumeric<typename M::value_type>();
    else if constexpr (requires(const M& m) {
                           m.begin();
                           typename M::value_type;
                       })
        return !std::is_same_v<M, std::string> && IsNumeric<typename M::value_type>();
    else
        return false;
}

// Every number a value holds: a scalar, the components of a vector, the items of a container.
template <class M, class F>
void ForEachNumber(const M& value, F&& each) {
    if constexpr (std::is_arithmetic_v<M>) {
        each(double(value));
    } else if constexpr (requires {
                             value.length();
                             value[0];
                         }) {  // glm vectors
        for (glm::length_t i = 0; i < value.length(); ++i) ForEachNumber(value[i], each);
    } else if constexpr (requires {
                             value.begin();
                             value.end();
                         }) {
        for (const auto& item : value) ForEachNumber(item, each);
    } else {
        static_assert(IsNumeric<M>(),
                      "a range bounds numbers, vectors of numbers, or "
                      "containers of them");
    }
}

template <class Owner, class C, class M>
bool MemberField<Owner, C, M>::CheckRange(const Setter<M>& set, DecodeContext& ctx) const {
    if constexpr (IsNumeric<M>()) {
        M decoded{};
        set(decoded);
        std::string bad;
        ForEachNumber(decoded, [&](double v) {
            if (bad.empty() && !range_->Contains(v)) bad = range_->Refusal(v);
        });
        return bad.empty() || ctx.FailBounds(bad);
    } else {
        return true;  // never given a range: the builders only pass one for numbers
    }
}

template <class M>
void CheckFieldType() {
    static_assert(!std::is_function_v<M>,
                  "Field() takes a data member; use Method() for functions");
    static_assert(!std::is_const_v<M> && !std::is_reference_v<M>, "a field must be assignable");
}

template <class A>
const char* ArgTypeName() {
    if constexpr (std::is_same_v<A, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<A>)
        return "int";
    else if constexpr (std::is_floating_point_v<A>)
        return "float";
    else
        return "string";
}

// `call(T&)` or `call(T&, A)`; the bound call skips a target that is not a T.
template <class T, class A, class F>
MethodInfo MakeMethod(std::string name, F call) {
    MethodInfo m;
    m.name = name;
    if constexpr (std::is_void_v<A>) {
        m.bind = [name, call](const json* arg, DecodeContext& ctx,
                              std::function<void(Component&)>& out) {
            if (arg) return ctx.Fail("method '" + name + "' takes no \"arg\"");
            out = [call](Component& c) {
                if (T* t = dynamic_cast<T*>(&c)) call(*t);
            };
            return true;
        };
    } else {
        static_assert(std::is_arithmetic_v<A> || std::is_same_v<A, std::string>,
                      "a bindable method takes no argument or one bool, number or std::string");
        m.argType = ArgTypeName<A>();
        m.bind = [name, call](const json* arg, DecodeContext& ctx,
                              std::function<void(Component&)>& out) {
            if (!arg)
                return ctx.Fail("method '" + name + "' needs an \"arg\" (" + ArgTypeName<A>() +
                                ")");
            A value{};
            PathScope at(ctx, ".arg");
            if constexpr (std::is_same_v<A, std::string>) {
                if (!arg->is_string()) return ctx.Fail("expected a string, got " + Describe(*arg));
                value = arg->get<std::string>();
            } else {
                if (!ReadScalar(*arg, ctx, value)) return false;
            }
            out = [call, value](Component& c) {
                if (T* t = dynamic_cast<T*>(&c)) call(*t, value);
            };
            return true;
        };
    }
    return m;
}

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original);
template <class T>
void VisitComponentRefs(Component& c, void (*visit)(Id&, void*), void* ctx);

}  // namespace codec

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>,
                      "the member must belong to the type or a base of it");
        codec::CheckFieldType<M>();
        assert(name != "type" && name != "enabled" &&
               "\"type\" and \"enabled\" are a component's own keys in scene files");
        info_.AddField(std::make_unique<codec::MemberField<T, C, M>>(std::move(name), member));
        return *this;
    }
    // A field whose numbers (all of them, for a vector or a list) must lie within `range`:
    // a file outside it is a load error naming the field, so nothing absurd reaches the game.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member, FieldRange range) {
        static_assert(codec::IsNumeric<M>(), "a range bounds numbers and vectors of them");
        static_assert(std::is_base_of_v<C, T>,
                      "the member must belong to the type or a base of it");
        codec::CheckFieldType<M>();
        info_.AddField(
            std::make_unique<codec::MemberField<T, C, M>>(std::move(name), member, range));
        return *this;
    }

    template <class R, class C>
    TypeBuilder& Method(std::string name, R (C::*method)()) {
        return Bind<void>(std::move(name), [method](T& t) { (t.*method)(); });
    }
    template <class R, class C>
    TypeBuilder& Method(std::string name, R (C::*method)() const) {
        return Bind<void>(std::move(name), [method](T& t) { (t.*method)(); });
    }
    template <class R, class C, class A>
    TypeBuilder& Method(std::string name, R (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        return Bind<Arg>(std::move(name), [method](T& t, const Arg& a) { (t.*method)(a); });
    }
    template <class R, class C, class A>
    TypeBuilder& Method(std::string name, R (C::*method)(A) const) {
        using Arg = std::remove_cvref_t<A>;
        return Bind<Arg>(std::move(name), [method](T& t, const Arg& a) { (t.*method)(a); });
    }

    const TypeInfo& info() const { return info_; }

private:
    template <class A, class F>
    TypeBuilder& Bind(std::string name, F call) {
        info_.AddMethod(codec::MakeMethod<T, A>(std::move(name), std::move(call)));
        return *this;
    }
    TypeInfo& info_;
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(StructInfo& info) : info_(info) {}

    template <class M, class C>
    RecordBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, R>,
                      "the member must belong to the record or a base of it");
        codec::CheckFieldType<M>();
        info_.AddField(std::make_unique<codec::MemberField<R, C, M>>(std::move(name), member));
        return *this;
    }
    template <class M, class C>
    RecordBuilder& Field(std::string name, M C::*member, FieldRange range) {
        static_assert(codec::IsNumeric<M>(), "a range bounds numbers and vectors of them");
        static_assert(std::is_base_of_v<C, R>,
                      "the member must belong to the record or a base of it");
        codec::CheckFieldType<M>();
        info_.AddField(
            std::make_unique<codec::MemberField<R, C, M>>(std::move(name), member, range));
        return *this;
    }

private:
    StructInfo& info_;
};

// ---- templates ----

template <class T>
TypeBuilder<T> ComponentRegistry::Type(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Type<T>: T must be a Component");
    static_assert(std::is_default_constructible_v<T>, "Type<T>: scene files create T with T()");
    static_assert(std::is_copy_constructible_v<T>,
                  "Type<T>: Instantiate copies T with T(const T&)");
    TypeInfo& info = AddType(std::move(name), typeid(T));
    info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    info.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    info.throwNull = [] { throw static_cast<T*>(nullptr); };
    Engine::RegisterCloner(typeid(T), {&codec::CloneComponent<T>, &codec::VisitComponentRefs<T>});
    return TypeBuilder<T>(info);
}

template <class R>
RecordBuilder<R> ComponentRegistry::Record(std::string name) {
    static_assert(
        std::is_class_v<R> && std::is_default_constructible_v<R> && std::is_copy_assignable_v<R>,
        "Record<R>: R must be a plain struct: default-constructible and copyable");
    return RecordBuilder<R>(AddRecord(std::move(name), typeid(R)));
}

template <class E>
void ComponentRegistry::Enum(std::initializer_list<std::pair<const char*, E>> names) {
    static_assert(std::is_enum_v<E>, "Enum<E>: E must be an enumeration");
    EnumInfo info;
    info.name = ReadableTypeName(typeid(E));
    for (auto& [name, value] : names) info.values.emplace_back(name, static_cast<long long>(value));
    AddEnum(typeid(E), std::move(info));
}

namespace codec {

// Copies hold no listeners: the code that added them did so for the original.
struct ForgetListeners final : FieldVisitor {
    void Reference(Id&) override {}
    void Calls(CallList& list) override { list.RemoveAllListeners(); }
};

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original) {
    auto copy = std::make_unique<T>(static_cast<const T&>(original));
    if (const TypeInfo* info = FindTypeInfo(std::type_index(typeid(T)))) {
        ForgetListeners forget;
        info->Visit(info->self(*copy), forget);
    }
    return copy;
}

template <class T>
void VisitComponentRefs(Component& c, void (*visit)(Id&, void*), void* ctx) {
    struct Forward final : FieldVisitor {
        void (*visit)(Id&, void*);
        void* ctx;
        void Reference(Id& id) override { visit(id, ctx); }
    } forward;
    forward.visit = visit;
    forward.ctx = ctx;
    if (const TypeInfo* info = FindTypeInfo(std::type_index(typeid(T))))
        info->Visit(info->self(c), forward);
}

}  // namespace codec

}  // namespace dd
