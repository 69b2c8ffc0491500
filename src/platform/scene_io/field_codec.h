#pragma once
// How each kind of field is read from a scene file and how its references are walked. Internal
// to scene_io, included by registry.h. The kind follows the member's C++ type:
//   bool, integers, float, double   true/false, numbers (an integer must be whole and in range)
//   enums (ComponentRegistry::Enum) a name, or the integer value of one of the names
//   std::string                     a string
//   Color                           [r, g, b, a], [r, g, b] (alpha 1), "#RRGGBB" or "#RRGGBBAA"
//   glm::vec2/3/4, glm::ivecN       [x, y], [x, y, z], [x, y, z, w]
//   std::vector<T>                  an array of T
//   std::array<T, N>                an array of exactly N T
//   records (ComponentRegistry::Record)  an object of the record's fields; fields left out
//                                   keep the value they had (the type's default, or a prefab's)
//   Ref<T>                          "path" or {"object": "path", "component": "Type"}; without a
//                                   component type, the first component on the object that is a T
//   ObjectRef                       "path" or {"object": "path"}
//   CallList                        [{"target": "path", "component": "Type", "method": "Name",
//                                     "arg": value}, ...]; "component" and "arg" are optional
//   std::shared_ptr<T>              an asset name (Assets::Find<T>); a missing optional one
//                                   is null, with a logged line
// References and assets may be null. Paths: see DecodeContext::FindObject.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/call_list.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/decode_context.h"
#include "platform/scene_io/registry_info.h"
#include "platform/scene_io/type_name.h"

namespace dd {

// The numbers a field accepts: [min, max], or (min, max] for a size that must not be zero.
// Bounds come from what the game can use (docs/scene-format.md lists them).
struct FieldRange {
    double min = 0;
    double max = 0;
    bool minOpen = false;

    static constexpr FieldRange Within(double lo, double hi) { return {lo, hi, false}; }
    static constexpr FieldRange Above(double lo, double hi) { return {lo, hi, true}; }
    bool Contains(double v) const { return (minOpen ? v > min : v >= min) && v <= max; }
    std::string Refusal(double v) const;  // "1e+30 is outside [0, 100]"
};

}  // namespace dd

namespace dd::codec {

using json = nlohmann::json;
// Writes a decoded value over an existing one (records write only the fields the file gave).
template <class T>
using Setter = std::function<void(T&)>;

// ---- non-template helpers (field_codec.cpp) ----

// A short text of a value for messages: "\"abc\"", "3.5", "an array".
std::string Describe(const json& value);
bool ReadEnum(const json& value, DecodeContext& ctx, std::type_index type, long long& out);
bool ReadColor(const json& value, DecodeContext& ctx, Color& out);
bool DecodeRecord(const json& value, DecodeContext& ctx, std::type_index type,
                  std::vector<FieldSetter>& out);
void VisitRecord(void* record, std::type_index type, FieldVisitor& visitor);
// Which components a component reference accepts; null for object references.
struct ComponentFilter {
    bool (*accepts)(const TypeInfo&);
    std::string typeName;  // for messages
};
// A placeholder id, or the null id for a JSON null.
bool ReadReference(const json& value, DecodeContext& ctx, const ComponentFilter* filter, Id& out);
bool ReadCalls(const json& value, DecodeContext& ctx, std::vector<BoundCall>& out);
std::string IndexStep(size_t index);  // "[3]"

// ---- scalars ----

template <class T>
bool ReadScalar(const json& value, DecodeContext& ctx, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return ctx.Fail("expected true or false, got " + Describe(value));
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer())
            return ctx.Fail("expected an integer, got " + Describe(value));
        if (value.is_number_unsigned()) {
            auto v = value.get<std::uint64_t>();
            if (!std::in_range<T>(v))
                return ctx.FailBounds("integer out of range: " + Describe(value));
            out = T(v);
        } else {
            auto v = value.get<std::int64_t>();
            if (!std::in_range<T>(v))
                return ctx.FailBounds("integer out of range: " + Describe(value));
            out = T(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return ctx.Fail("expected a number, got " + Describe(value));
        double v = value.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<T>::max()))
            return ctx.FailBounds("number out of range: " + Describe(value));
        out = T(v);
    } else if constexpr (std::is_enum_v<T>) {
        long long v = 0;
        if (!ReadEnum(value, ctx, typeid(T), v)) return false;
        out = T(v);
    } else {
        static_assert(std::is_same_v<T, bool>, "not a scalar type");
    }
    return true;
}

// ---- codecs by C++ type ----

// Scalars and enums by value; any other class is a registered record.
template <class T>
struct Codec {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                      (std::is_class_v<T> && std::is_default_constructible_v<T>),
                  "unsupported field type: use a kind listed in field_codec.h or a record "
                  "registered with ComponentRegistry::Record");

    static bool Decode(const json& value, DecodeContext& ctx, Setter<T>& out) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            T v{};
            if (!ReadScalar(value, ctx, v)) return false;
            out = [v](T& dst) { dst = v; };
        } else {
            std::vector<FieldSetter> fields;
            if (!DecodeRecord(value, ctx, typeid(T), fields)) return false;
            out = [fields = std::move(fields)](T& dst) {
                for (auto& f : fields) f(&dst);
            };
        }
        return true;
    }
    static void Visit(T& value, FieldVisitor& visitor) {
        if constexpr (std::is_class_v<T>) VisitRecord(&value, typeid(T), visitor);
    }
};

template <>
struct Codec<std::string> {
    static bool Decode(const json& value, DecodeContext& ctx, Setter<std::string>& out) {
        if (!value.is_string()) return ctx.Fail("expected a string, got " + Describe(value));
        out = [v = value.get<std::string>()](std::string& dst) { dst = v; };
        return true;
    }
    static void Visit(std::string&, FieldVisitor&) {}
};

template <>
struct Codec<Color> {
    static bool Decode(const json& value, DecodeContext& ctx, Setter<Color>& out) {
        Color c;
        if (!ReadColor(value, ctx, c)) return false;
        out = [c](Color& dst) { dst = c; };
        return true;
    }
    static void Visit(Color&, FieldVisitor&) {}
};

template <glm::length_t L, class E, glm::qualifier Q>
struct Codec<glm::vec<L, E, Q>> {
    using V = glm::vec<L, E, Q>;
    static bool Decode(const json& value, DecodeContext& ctx, Setter<V>& out) {
        if (!value.is_array() || value.size() != size_t(L))
            return ctx.Fail("expected an array of " + std::to_string(L) + " numbers, got " +
                            Describe(value));
        V v{};
        for (glm::length_t i = 0; i < L; ++i) {
            PathScope at(ctx, IndexStep(size_t(i)));
            if (!ReadScalar(value[size_t(i)], ctx, v[i])) return false;
        }
        out = [v](V& dst) { dst = v; };
        return true;
    }
    static void Visit(V&, FieldVisitor&) {}
};

template <class E, class A>
struct Codec<std::vector<E, A>> {
    using V = std::vector<E, A>;
    static bool Decode(const json& value, DecodeContext& ctx, Setter<V>& out) {
        if (!value.is_array()) return ctx.Fail("expected an array, got " + Describe(value));
        std::vector<Setter<E>> items(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            PathScope at(ctx, IndexStep(i));
            if (!Codec<E>::Decode(value[i], ctx, items[i])) return false;
        }
        out = [items = std::move(items)](V& dst) {
            dst.assign(items.size(), E{});
            for (size_t i = 0; i < items.size(); ++i) items[i](dst[i]);
        };
        return true;
    }
    static void Visit(V& v, FieldVisitor& visitor) {
        for (auto& e : v) Codec<E>::Visit(e, visitor);
    }
};

// vector<bool> hands out proxies, not bool&: read it whole.
template <class A>
struct Codec<std::vector<bool, A>> {
    using V = std::vector<bool, A>;
    static bool Decode(const json& value, DecodeContext& ctx, Setter<V>& out) {
        if (!value.is_array()) return ctx.Fail("expected an array, got " + Describe(value));
        V v(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            PathScope at(ctx, IndexStep(i));
            bool b = false;
            if (!ReadScalar(value[i], ctx, b)) return false;
            v[i] = b;
        }
        out = [v](V& dst) { dst = v; };
        return true;
    }
    static void Visit(V&, FieldVisitor&) {}
};

template <class E, size_t N>
struct Codec<std::array<E, N>> {
    using V = std::array<E, N>;
    static bool Decode(const json& value, DecodeContext& ctx, Setter<V>& out) {
        if (!value.is_array() || value.size() != N)
            return ctx.Fail("expected an array of " + std::to_string(N) + " values, got " +
                            Describe(value));
        std::vector<Setter<E>> items(N);
        for (size_t i = 0; i < N; ++i) {
            PathScope at(ctx, IndexStep(i));
            if (!Codec<E>::Decode(value[i], ctx, items[i])) return false;
        }
        out = [items = std::move(items)](V& dst) {
            for (size_t i = 0; i < N; ++i) items[i](dst[i]);
        };
        return true;
    }
    static void Visit(V& v, FieldVisitor& visitor) {
        for (auto& e : v) Codec<E>::Visit(e, visitor);
    }
};

template <class T>
struct Codec<Ref<T>> {
    static bool Decode(const json& value, DecodeContext& ctx, Setter<Ref<T>>& out) {
        const TypeInfo* own = FindTypeInfo(std::type_index(typeid(T)));
        ComponentFilter filter{&IsA<T>, own ? own->name : ReadableTypeName(typeid(T))};
        Id id;
        if (!ReadReference(value, ctx, &filter, id)) return false;
        out = [id](Ref<T>& dst) { dst = Ref<T>::FromId(id); };
        return true;
    }
    static void Visit(Ref<T>& ref, FieldVisitor& visitor) { visitor.Reference(ref.mutableId()); }
};

template <>
struct Codec<ObjectRef> {
    static bool Decode(const json& value, DecodeContext& ctx, Setter<ObjectRef>& out) {
        Id id;
        if (!ReadReference(value, ctx, nullptr, id)) return false;
        out = [id](ObjectRef& dst) { dst = ObjectRef::FromId(id); };
        return true;
    }
    static void Visit(ObjectRef& ref, FieldVisitor& visitor) { visitor.Reference(ref.mutableId()); }
};

// Sets the bound calls only: listeners added in code stay as they are.
template <>
struct Codec<CallList> {
    static bool Decode(const json& value, DecodeContext& ctx, Setter<CallList>& out) {
        std::vector<BoundCall> calls;
        if (!ReadCalls(value, ctx, calls)) return false;
        out = [calls = std::move(calls)](CallList& dst) { dst.calls = calls; };
        return true;
    }
    static void Visit(CallList& list, FieldVisitor& visitor) {
        visitor.Calls(list);
        for (auto& call : list.calls) visitor.Reference(call.target.mutableId());
    }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
    using Asset = std::remove_const_t<T>;
    static bool Decode(const json& value, DecodeContext& ctx, Setter<std::shared_ptr<T>>& out) {
        if (value.is_null()) {
            out = [](std::shared_ptr<T>& dst) { dst = nullptr; };
            return true;
        }
        if (!value.is_string()) return ctx.Fail("expected an asset name, got " + Describe(value));
        std::string name = value.get<std::string>(), why;
        std::shared_ptr<Asset> asset = Assets::Find<Asset>(name, &why);
        if (!asset) {
            std::string missing = "missing asset '" + name + "' (" +
                                  ReadableTypeName(typeid(Asset)) + ")" +
                                  (why.empty() ? "" : ": " + why);
            if (!Assets::IsOptional(typeid(Asset))) return ctx.Fail(std::move(missing));
            ctx.Warn(missing + "; left out");
        }
        out = [asset](std::shared_ptr<T>& dst) { dst = asset; };
        return true;
    }
    static void Visit(std::shared_ptr<T>&, FieldVisitor&) {}
};

}  // namespace dd::codec
