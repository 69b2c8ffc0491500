/*
 * Decodes the JSON shapes that need lookups or several accepted forms: enums, colours, records,
 * references and call lists. The Codec templates call these readers, which return false once the
 * reason is in the DecodeContext. Nothing is written to a live object here: records become setters
 * to run later, and references become placeholder ids obtained from the context. PathScope keeps
 * the context's position in step with the nesting, so a message can name the exact element.
 */
#include "platform/scene_io/field_codec.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"

namespace dd {

// The upper bracket is fixed because Contains includes max in both kinds of range. For Above(0,
// 100) and v = 0 the text is "0 is outside (0, 100]".
std::string FieldRange::Refusal(double v) const {
    // Whole numbers in full, others to float precision (fields are mostly float): "1e+30".
    auto text = [](double x) {
        char buf[32];
        // Below 1e15 a whole number has at most 15 digits and fits buf in full; a float 0.1
        // widened to double still prints as "0.1" through %.7g.
        if (x == std::trunc(x) && std::fabs(x) < 1e15)
            std::snprintf(buf, sizeof buf, "%.0f", x);
        else
            std::snprintf(buf, sizeof buf, "%.7g", x);
        return std::string(buf);
    };
    return text(v) + " is outside " + (minOpen ? "(" : "[") + text(min) + ", " + text(max) + "]";
}

// Leaves error_ alone, so failed() stays false and decoding goes on. The base version knows just
// the position inside the field; an override can add more.
void DecodeContext::Warn(const std::string& message) {
    log::Problem("ASSETS: field '", where, "': ", message);
}

}  // namespace dd

namespace dd::codec {

namespace {
// Tested before depth is raised, so 32 nested records decode and the 33rd is refused.
constexpr int kMaxRecordDepth = 32;

bool IsHex(std::string_view s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string EnumNames(const EnumInfo& info) {
    std::string names;
    for (auto& [name, value] : info.values) {
        // Checked before a name is added, so names stay whole and the text may run past 80 by the
        // last one.
        if (names.size() > 80) return names + ", ...";
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}
}  // namespace

std::string IndexStep(size_t index) {
    return "[" + std::to_string(index) + "]";
}

std::string Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case json::value_t::string: {
            std::string s = value.get<std::string>();
            // Counts bytes: a 41-byte string becomes 37 bytes plus "...", 40 in all.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            // The cut above can split a UTF-8 character; the replace handler substitutes invalid
            // bytes where the default one would throw.
            return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
        }
        case json::value_t::array:
            return value.empty() ? "[]" : "an array of " + std::to_string(value.size());
        case json::value_t::object:
            return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return value.dump();
        default:
            return "a value";
    }
}

// Accepts an exact name or a number equal to a registered value, so a combination of flags without
// its own entry is refused. out is written on success alone.
bool ReadEnum(const json& value, DecodeContext& ctx, std::type_index type, long long& out) {
    const EnumInfo* info = FindEnumInfo(type);
    if (!info) return ctx.Fail("enum type '" + ReadableTypeName(type) + "' is not registered");
    if (value.is_string()) {
        std::string name = value.get<std::string>();
        for (auto& [n, v] : info->values)
            if (n == name) {
                out = v;
                return true;
            }
        return ctx.Fail("unknown " + info->name + " name '" + name +
                        "' (one of: " + EnumNames(*info) + ")");
    }
    if (value.is_number_integer()) {
        // is_number_integer is true for unsigned values too. 9223372036854775808 would wrap to a
        // negative long long and could match an enumerator, so a value that does not fit matches
        // nothing.
        bool fits =
            !value.is_number_unsigned() ||
            value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<long long>::max());
        long long v = fits ? value.get<long long>() : 0;
        for (auto& [n, known] : info->values)
            if (fits && known == v) {
                out = v;
                return true;
            }
        return ctx.Fail("no " + info->name + " has the value " + Describe(value));
    }
    return ctx.Fail("expected a " + info->name + " name or value, got " + Describe(value));
}

// Array components are stored as given, with no clamping: [2, 0, 0] yields red 2 and alpha 1. Hex
// digits are scaled from 0..255 to 0..1.
bool ReadColor(const json& value, DecodeContext& ctx, Color& out) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            PathScope at(ctx, IndexStep(i));
            if (!ReadScalar(value[i], ctx, c[i])) return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        // The length test comes first so that s[0] and each two-digit substring exist; IsHex then
        // keeps std::stoul from meeting text it would throw on.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            IsHex(std::string_view(s).substr(1))) {
            auto byte = [&](size_t at) {
                return float(std::stoul(s.substr(at, 2), nullptr, 16)) / 255.0f;
            };
            // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502, 0, and alpha 1 for want of a
            // fourth pair.
            out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return true;
        }
    }
    return ctx.Fail("expected a colour: [r, g, b, a], [r, g, b] or \"#RRGGBB[AA]\", got " +
                    Describe(value));
}

// Appends one setter for each key present; a field left out gets none, which is how it keeps its
// old value. On failure out may already hold setters for earlier keys, so the caller must drop
// them, as Codec::Decode does.
bool DecodeRecord(const json& value, DecodeContext& ctx, std::type_index type,
                  std::vector<FieldSetter>& out) {
    const StructInfo* info = FindRecordInfo(type);
    if (!info) return ctx.Fail("record type '" + ReadableTypeName(type) + "' is not registered");
    if (!value.is_object())
        return ctx.Fail("expected an object of " + info->name + " fields, got " + Describe(value));
    if (ctx.depth >= kMaxRecordDepth) return ctx.Fail("records nested too deeply");
    ++ctx.depth;
    // Failures inside the loop are carried in ok instead of returned at once, so that depth is
    // lowered again on each way out.
    bool ok = true;
    for (auto it = value.begin(); ok && it != value.end(); ++it) {
        const FieldInfo* field = info->FindField(it.key());
        if (!field) {
            ok = ctx.Fail("unknown field '" + it.key() + "'");
            break;
        }
        PathScope at(ctx, "." + it.key());
        FieldSetter set;
        ok = field->Decode(it.value(), ctx, set);
        if (ok) out.push_back(std::move(set));
    }
    --ctx.depth;
    return ok;
}

// An unregistered type is skipped silently here, whereas DecodeRecord reports it as a failure.
void VisitRecord(void* record, std::type_index type, FieldVisitor& visitor) {
    if (const StructInfo* info = FindRecordInfo(type)) info->Visit(record, visitor);
}

namespace {
// The component of `object` that a reference means: the named type, else the first accepted.
bool PickComponent(DecodeContext& ctx, int object, const std::string& path, const json* named,
                   const ComponentFilter& filter, int& slot) {
    if (named) {
        if (!named->is_string())
            return ctx.Fail("\"component\" must be a type name, got " + Describe(*named));
        std::string name = named->get<std::string>();
        const TypeInfo* type = FindTypeInfo(name);
        if (!type) return ctx.Fail("unknown component type '" + name + "'");
        // Tested before the search, so a type that can't fit the field is reported as such even if
        // the object has that component.
        if (!filter.accepts(*type))
            return ctx.Fail("component '" + name + "' is not a " + filter.typeName);
        // Compares TypeInfo addresses, so the match is on the exact type: a component of a type
        // derived from the named one does not count.
        for (int s = 0; s < ctx.ComponentCount(object); ++s)
            if (&ctx.ComponentType(object, s) == type) {
                slot = s;
                return true;
            }
        return ctx.Fail("broken reference: object '" + path + "' has no component '" + name + "'");
    }
    // Slots are tried in order, so with two acceptable components the lower index wins.
    for (int s = 0; s < ctx.ComponentCount(object); ++s)
        if (filter.accepts(ctx.ComponentType(object, s))) {
            slot = s;
            return true;
        }
    return ctx.Fail("broken reference: object '" + path + "' has no " + filter.typeName +
                    " component");
}
}  // namespace

// A null filter marks an object reference: "component" is then an unknown key, and slot stays -1,
// which makes Placeholder stand for the object itself.
bool ReadReference(const json& value, DecodeContext& ctx, const ComponentFilter* filter, Id& out) {
    if (value.is_null()) {
        out = Id{};
        return true;
    }
    std::string path;
    const json* component = nullptr;
    if (value.is_string()) {
        path = value.get<std::string>();
    } else if (value.is_object()) {
        const json* object = nullptr;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == "object")
                object = &it.value();
            else if (it.key() == "component" && filter)
                component = &it.value();
            else
                return ctx.Fail("unknown key '" + it.key() + "' in a reference");
        }
        if (!object || !object->is_string())
            return ctx.Fail("a reference needs \"object\": a path of names");
        path = object->get<std::string>();
    } else {
        return ctx.Fail(
            std::string("expected a reference (\"path\"") +
            (filter ? " or {\"object\": path, \"component\": type}" : " or {\"object\": path}") +
            " or null), got " + Describe(value));
    }
    int object = -1;
    if (!ctx.FindObject(path, object)) return false;
    int slot = -1;
    // The object must be found first, since the component search runs over its slots.
    // PickComponent has set the error when it returns false.
    if (filter && !PickComponent(ctx, object, path, component, *filter, slot)) return false;
    out = ctx.Placeholder(object, slot);
    return true;
}

// Resolves each entry to an object, a component slot and a method while the file is being read, so
// a wrong name fails the load and not the later call. Calls are appended in file order; after a
// failure out may hold the earlier ones.
bool ReadCalls(const json& value, DecodeContext& ctx, std::vector<BoundCall>& out) {
    if (!value.is_array())
        return ctx.Fail("expected an array of calls {\"target\", \"component\", \"method\"}, got " +
                        Describe(value));
    for (size_t i = 0; i < value.size(); ++i) {
        PathScope at(ctx, IndexStep(i));
        const json& entry = value[i];
        if (!entry.is_object())
            return ctx.Fail("expected a call {\"target\", \"method\"}, got " + Describe(entry));
        const json *target = nullptr, *component = nullptr, *method = nullptr, *arg = nullptr;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "target")
                target = &it.value();
            else if (key == "component")
                component = &it.value();
            else if (key == "method")
                method = &it.value();
            else if (key == "arg")
                arg = &it.value();
            else
                return ctx.Fail("unknown key '" + key + "' in a call");
        }
        if (!target || !target->is_string())
            return ctx.Fail("a call needs \"target\": a path of names");
        if (!method || !method->is_string())
            return ctx.Fail("a call needs \"method\": a method name");
        if (component && !component->is_string())
            return ctx.Fail("\"component\" must be a type name, got " + Describe(*component));
        std::string path = target->get<std::string>();
        std::string name = method->get<std::string>();
        int object = -1;
        if (!ctx.FindObject(path, object)) return false;

        int slot = -1;
        const MethodInfo* m = nullptr;
        if (component) {
            std::string typeName = component->get<std::string>();
            const TypeInfo* type = FindTypeInfo(typeName);
            if (!type) return ctx.Fail("unknown component type '" + typeName + "'");
            // The slot < 0 condition ends the search at the first component of that type, so a
            // second one of the same type can't be targeted.
            for (int s = 0; s < ctx.ComponentCount(object) && slot < 0; ++s)
                if (&ctx.ComponentType(object, s) == type) slot = s;
            if (slot < 0)
                return ctx.Fail("broken reference: object '" + path + "' has no component '" +
                                typeName + "'");
            m = type->FindMethod(name);
            if (!m) return ctx.Fail("component '" + typeName + "' has no method '" + name + "'");
        } else {
            // Without a type, the first component whose type has the method is taken, and m and
            // slot are set together. If slots 1 and 2 both have it, slot 1 gets the call.
            for (int s = 0; s < ctx.ComponentCount(object) && !m; ++s)
                if ((m = ctx.ComponentType(object, s).FindMethod(name))) slot = s;
            if (!m)
                return ctx.Fail("object '" + path + "' has no component with a method '" + name +
                                "'");
        }
        BoundCall call;
        // arg is still null when the entry has no "arg", so bind must handle that. No message is
        // added here if it fails; it has to report through ctx itself.
        if (!m->bind(arg, ctx, call.invoke)) return false;
        // Both branches above return when nothing matches, so slot is at least 0 and the
        // placeholder stands for a component, not the object.
        call.target = Ref<Component>::FromId(ctx.Placeholder(object, slot));
        call.method = name;
        out.push_back(std::move(call));
    }
    return true;
}

}  // namespace dd::codec
