/*
 * Turns the JSON of a scene or prefab into a Plan without creating any object. Pass 1 walks the
 * tree and appends to two lists: the plan's objects get one entry per JSON node, the outline one
 * entry per object to be created, so a prefab instance adds one of the former and the prefab's
 * whole outline to the latter. Between the passes the outline is indexed by parent. Pass 2 then
 * decodes component fields and overrides, with the parser itself as the DecodeContext that
 * resolves references. The first problem fills the error string and unwinds as false, and the plan
 * is dropped.
 */
#include "platform/scene_io/scene_parser.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/decode_context.h"
#include "platform/scene_io/field_codec.h"
#include "platform/scene_io/json_file.h"
#include "platform/scene_io/prefab.h"

namespace dd::scene {

namespace {
using json = nlohmann::json;
using codec::Describe;

constexpr int kMaxDepth = 64;  // of children; far beyond any real hierarchy
// A level is some 60 units tall and the canvas 1920 units: anything farther is a typing error,
// and Box2D and the float maths of the terrain lose their precision out there.
constexpr FieldRange kPositionRange = FieldRange::Within(-1e5, 1e5);
// Zero and negative scales lie inside the range, so flat and mirrored objects pass.
constexpr FieldRange kScaleRange = FieldRange::Within(-1000, 1000);
// Checked in degrees, before the conversion to a quaternion; 36000 is a hundred full turns.
constexpr FieldRange kRotationRange = FieldRange::Within(-36000, 36000);

// The first component of `v` outside `range`, as a refusal; empty when all are inside.
std::string OutOfRange(glm::vec3 v, FieldRange range) {
    for (int i = 0; i < 3; ++i)
        if (!range.Contains(v[i])) return range.Refusal(v[i]);
    return {};
}

// An array of 3 finite numbers, or 2 when `allowXY` (z then stays 0).
bool ReadVector(const json& value, bool allowXY, glm::vec3& out) {
    // With `allowXY` sizes 2 and 3 pass, otherwise just 3.
    if (!value.is_array() || value.size() > 3 || value.size() < (allowXY ? 2u : 3u)) return false;
    glm::vec3 v{0};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        double d = value[i].get<double>();
        // Checked while the number is still a double: 1e30 lies below the largest float (about
        // 3.4e38), so the cast that follows cannot overflow to infinity.
        if (!std::isfinite(d) || std::fabs(d) > 1e30) return false;
        v[int(i)] = float(d);
    }
    // Written once all elements have passed, so a refused array leaves the caller's vector as it
    // was.
    out = v;
    return true;
}

// Reads one file in two passes: first the objects, their names and component types (so every
// reference target is known), then the fields and overrides.
class Parser final : public DecodeContext {
public:
    // Both references, and the JSON later given to Run, must outlive the parser's work: it fills
    // the caller's plan in place and keeps pointers to JSON nodes between the passes.
    Parser(Plan& plan, std::string& error) : plan_(plan), error_(error) {}

    bool Run(const json& root, FileKind kind) {
        if (!root.is_object())
            return FileError("expected {\"objects\": [...]}, got " + Describe(root));
        const json* objects = nullptr;
        // Going through all keys rather than looking up "objects" makes a misspelt or extra key an
        // error instead of a silent no-op.
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.key() != "objects") return FileError("unknown key '" + it.key() + "'");
            objects = &it.value();
        }
        if (!objects || !objects->is_array())
            return FileError("expected \"objects\": an array of objects");
        if (kind == FileKind::Prefab && objects->size() != 1)
            return FileError("a prefab file holds exactly one root object (found " +
                             std::to_string(objects->size()) + ")");
        // Roots have no parent in either list, hence the two -1, and start at depth 0.
        for (size_t i = 0; i < objects->size(); ++i)
            if (!ReadObject((*objects)[i], -1, -1, "objects" + codec::IndexStep(i), 0))
                return false;

        // Has to wait until pass 1 is over, because `children_` needs one entry per outline node.
        // Indexes are pushed in ascending order, so siblings keep file order, which is what makes
        // the first object of a name win in FindFrom. Nothing may be added to the outline after
        // this.
        children_.assign(plan_.outline.size(), {});
        for (int i = 0; i < int(plan_.outline.size()); ++i) {
            int parent = plan_.outline[size_t(i)].parent;
            (parent < 0 ? roots_ : children_[size_t(parent)]).push_back(i);
        }
        // Pass 2. An instance's node has overrides where a plain object's has components, so the
        // planned object's prefab pointer picks the reader.
        for (const Pending& p : pending_)
            if (!(plan_.objects[size_t(p.index)].prefab ? ReadOverrides(p) : ReadFields(p)))
                return false;
        return true;
    }

    // ---- DecodeContext ----
    bool FindObject(const std::string& path, int& object) override {
        // `holder_` is set by DecodeField before decoding starts. For an override it is the object
        // inside the prefab copy that owns the field, not the instance's root.
        if (path == ".") {
            object = holder_;
            return true;
        }
        // "./Child/Sub" becomes "Child/Sub" searched below the holder; a bare "./" leaves an empty
        // path, which FindFrom refuses.
        bool relative = path.starts_with("./");
        object = FindFrom(relative ? holder_ : -1, relative ? path.substr(2) : path);
        if (object < 0) return Fail("broken reference: no object '" + path + "'");
        return true;
    }
    // Asks the outline rather than the planned objects, because the components of prefab contents
    // are listed just there.
    int ComponentCount(int object) const override {
        return int(plan_.outline[size_t(object)].components.size());
    }
    const TypeInfo& ComponentType(int object, int slot) const override {
        return *plan_.outline[size_t(object)].components[size_t(slot)];
    }
    // Logs and lets decoding go on; unlike Fail it does not make the file unreadable.
    // `fieldOwner_` must already name the object and component being read.
    void Warn(const std::string& message) override {
        log::Problem("ASSETS: ", plan_.file, ": ", fieldOwner_, "field '", where, "': ", message);
    }
    // Real ids do not exist yet, so the target is stored in the plan's refs and its position there
    // becomes the id's index: the first call gives index 0, the second 1. The reserved generation
    // is what tells such an id from a real one.
    Id Placeholder(int object, int slot) override {
        plan_.refs.push_back({object, slot});
        return Id{uint32_t(plan_.refs.size() - 1), kPlaceholderGeneration};
    }

private:
    // An object of the file waiting for pass 2. The two indexes drift apart after a prefab
    // instance: if the first node is an instance of a prefab with three objects, the next node has
    // index 1 but outline 3.
    struct Pending {
        int index;    // Plan::objects
        int outline;  // Plan::outline
        // Points into the JSON given to Run, which is not changed while the parser works.
        const json* node;
    };

    // Returns false so that a caller can report and give up in one return statement; the other
    // error helpers end here too.
    bool FileError(const std::string& message) {
        error_ = plan_.file + ": " + message;
        return false;
    }
    // Needs the outline entry to exist already; before that, NodeError describes the place by its
    // position in the file.
    bool ObjectError(int outline, const std::string& message) {
        return FileError("object '" + PathOf(outline) + "': " + message);
    }
    // Where a node that has no name yet sits: "objects[2]", "object 'Level': children[0]".
    bool NodeError(const std::string& where, const std::string& message) {
        return FileError(where + ": " + message);
    }
    std::string DecodeError() const { return "field '" + errorWhere() + "': " + error(); }

    // Climbs from the object to its root, putting each name in front: "Sub", "Child/Sub",
    // "Level/Child/Sub". Siblings of the same name get the same path.
    std::string PathOf(int outline) const {
        std::string path;
        for (int o = outline; o >= 0; o = plan_.outline[size_t(o)].parent)
            path = plan_.outline[size_t(o)].name + (path.empty() ? "" : "/" + path);
        return path;
    }

    // `path` of names below `start` (-1: from the roots); -1 when a step is missing.
    int FindFrom(int start, std::string_view path) const {
        // Works in pass 2 only, once `roots_` and `children_` are filled. For "Level/Camera" the
        // first step is characters 0 to 4 and `from` becomes 6; the second ends at the path's
        // size, 12, so `from` becomes 13 and the loop stops. A trailing '/' makes one more, empty
        // step, which matches just an object with an empty name.
        if (path.empty()) return -1;
        int at = start;
        for (size_t from = 0; from <= path.size();) {
            // find gives npos when no '/' is left; taking the minimum turns that into the end of
            // the path.
            size_t end = std::min(path.find('/', from), path.size());
            std::string_view step = path.substr(from, end - from);
            const std::vector<int>& candidates = at < 0 ? roots_ : children_[size_t(at)];
            int next = -1;
            // The search does not backtrack: with two siblings called "Level", a child that exists
            // only under the second is not found.
            for (int c : candidates)
                if (plan_.outline[size_t(c)].name == step) {
                    next = c;
                    break;
                }
            if (next < 0) return -1;
            at = next;
            from = end + 1;
        }
        return at;
    }

    // ---- pass 1: objects ----

    bool ReadObject(const json& node, int parent, int parentOutline, const std::string& where,
                    int depth) {
        if (!node.is_object()) return NodeError(where, "expected an object, got " + Describe(node));
        // Roots are at depth 0, so 65 levels pass and the next is refused. The limit also bounds
        // the recursion of this method.
        if (depth > kMaxDepth) return NodeError(where, "objects nested too deeply");
        if (node.contains("prefab")) return ReadInstance(node, parent, parentOutline, where);

        PlannedObject object;
        object.parent = parent;
        object.name = "GameObject";
        // Read ahead of the other keys so that any error about them can already name the object.
        if (auto it = node.find("name"); it != node.end()) {
            if (!it->is_string())
                return NodeError(where, "name: expected a string, got " + Describe(*it));
            object.name = it->get<std::string>();
        }
        object.tag = "Untagged";
        object.active = true;
        object.position = glm::vec3(0);
        object.rotation = glm::quat(1, 0, 0, 0);
        object.scale = glm::vec3(1);

        // Both positions are taken before the entries are added. They stay right because nothing
        // below adds another planned object before this one is pushed.
        int index = int(plan_.objects.size());
        int outline = int(plan_.outline.size());
        // Added before the remaining keys are read: ObjectError takes the name from here and
        // ReadComponentTypes appends to its component list.
        plan_.outline.push_back({*object.name, parentOutline, {}});
        const json* children = nullptr;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "name") continue;
            if (key == "children") {
                if (!v.is_array())
                    return ObjectError(outline, "children: expected an array, got " + Describe(v));
                // Only remembered here. nlohmann::json iterates keys in sorted order, so
                // "children" comes before "components", and recursing at once would place the
                // children ahead of their parent in the plan.
                children = &v;
            } else if (key == "components") {
                if (!ReadComponentTypes(v, object, outline)) return false;
            } else if (!ReadObjectSetting(key, v, object, outline)) {
                return false;
            }
        }
        // From here on the children can be read: their `parent` is `index`, and a plan lists
        // parents before children.
        plan_.objects.push_back(std::move(object));
        pending_.push_back({index, outline, &node});
        if (children)
            for (size_t i = 0; i < children->size(); ++i)
                if (!ReadObject((*children)[i], index, outline,
                                "object '" + PathOf(outline) + "': children" + codec::IndexStep(i),
                                depth + 1))
                    return false;
        return true;
    }

    // name, tag, active, position, rotation, scale.
    bool ReadObjectSetting(const std::string& key, const json& v, PlannedObject& object,
                           int outline) {
        glm::vec3 vec;
        // Reached for prefab instances only, since ReadObject handles the name itself. The outline
        // is renamed along with the planned object, so references and error paths use the
        // instance's name and not the prefab's.
        if (key == "name") {
            if (!v.is_string())
                return ObjectError(outline, "name: expected a string, got " + Describe(v));
            object.name = v.get<std::string>();
            plan_.outline[size_t(outline)].name = *object.name;
        } else if (key == "tag") {
            if (!v.is_string())
                return ObjectError(outline, "tag: expected a string, got " + Describe(v));
            object.tag = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean())
                return ObjectError(outline, "active: expected true or false, got " + Describe(v));
            object.active = v.get<bool>();
        } else if (key == "position") {
            if (!ReadVector(v, true, vec))
                return ObjectError(outline,
                                   "position: expected [x, y, z] or [x, y], got " + Describe(v));
            if (std::string bad = OutOfRange(vec, kPositionRange); !bad.empty())
                return ObjectError(outline, "position: " + bad);
            object.position = vec;
        } else if (key == "rotation") {
            if (!ReadVector(v, false, vec))
                return ObjectError(outline,
                                   "rotation: expected [x, y, z] in degrees, got " + Describe(v));
            if (std::string bad = OutOfRange(vec, kRotationRange); !bad.empty())
                return ObjectError(outline, "rotation: " + bad);
            // The plan holds the quaternion; the degrees are not kept.
            object.rotation = Transform::EulerToQuat(vec);
        } else if (key == "scale") {
            if (!ReadVector(v, false, vec))
                return ObjectError(outline, "scale: expected [x, y, z], got " + Describe(v));
            if (std::string bad = OutOfRange(vec, kScaleRange); !bad.empty())
                return ObjectError(outline, "scale: " + bad);
            object.scale = vec;
        } else {
            return ObjectError(outline, "unknown key '" + key + "'");
        }
        return true;
    }

    // Records types and the enabled flag but leaves the fields to ReadFields, so that a field may
    // refer to a component that appears later in the file.
    bool ReadComponentTypes(const json& list, PlannedObject& object, int outline) {
        if (!list.is_array())
            return ObjectError(outline, "components: expected an array, got " + Describe(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string where = "components" + codec::IndexStep(i) + ": ";
            if (!c.is_object())
                return ObjectError(outline, where + "expected an object, got " + Describe(c));
            auto type = c.find("type");
            if (type == c.end() || !type->is_string())
                return ObjectError(outline, where + "expected \"type\": a component type name");
            PlannedComponent planned;
            planned.type = FindTypeInfo(type->get<std::string>());
            if (!planned.type)
                return ObjectError(outline,
                                   "unknown component type '" + type->get<std::string>() + "'");
            if (auto en = c.find("enabled"); en != c.end()) {
                if (!en->is_boolean())
                    return ObjectError(outline, "component '" + planned.type->name +
                                                    "': enabled: expected true or false, got " +
                                                    Describe(*en));
                planned.enabled = en->get<bool>();
            }
            // The type goes into both lists in the same order. A slot number therefore means the
            // same component in the outline, in the planned object and in the JSON array, and
            // ReadFields and the references depend on that.
            plan_.outline[size_t(outline)].components.push_back(planned.type);
            object.components.push_back(std::move(planned));
        }
        return true;
    }

    // Adds one planned object that points at the prefab's plan, and copies the prefab's outline so
    // that references and overrides can reach the objects inside the copy.
    bool ReadInstance(const json& node, int parent, int parentOutline, const std::string& where) {
        // The const operator[] requires the key to be present, which ReadObject has checked.
        const json& prefabName = node["prefab"];
        if (!prefabName.is_string())
            return NodeError(where, "prefab: expected a prefab name, got " + Describe(prefabName));
        std::string name = prefabName.get<std::string>();
        // Used for the error below alone. A name that is not a string is passed over here and
        // refused by ReadObjectSetting later.
        std::string shown = name;
        if (auto it = node.find("name"); it != node.end() && it->is_string())
            shown = it->get<std::string>();
        std::string why;
        std::shared_ptr<Prefab> prefab = Assets::Find<Prefab>(name, &why);
        if (!prefab) {
            // The instance has no outline entry yet, so its path is put together from the
            // parent's.
            std::string at = parentOutline < 0 ? shown : PathOf(parentOutline) + "/" + shown;
            return FileError("object '" + at + "': prefab '" + name + "': " + why);
        }
        const Plan& inner = prefab->plan();

        PlannedObject object;
        object.parent = parent;
        // Shared ownership: the prefab's plan lives at least as long as this one.
        object.prefab = prefab->sharedPlan();
        int index = int(plan_.objects.size());
        int outline = int(plan_.outline.size());
        for (const OutlineNode& n : inner.outline) {
            OutlineNode copy = n;
            // Parents inside the prefab count from its own outline, so they are shifted by where
            // the copy starts. With `outline` 5, a child whose parent was 0 gets parent 5, and the
            // prefab's root gets the parent the instance has in this file.
            copy.parent = n.parent < 0 ? parentOutline : n.parent + outline;
            plan_.outline.push_back(std::move(copy));
        }
        // Settings the node leaves out stay unset in the planned object, which is how the prefab's
        // own values survive. ReadObjectSetting refuses unknown keys. `outline` is the copied
        // root, so a name given here renames that object.
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if (key == "prefab" || key == "overrides") continue;
            if (key == "components" || key == "children")
                return ObjectError(outline,
                                   "a prefab instance takes no " + key + "; use \"overrides\"");
            if (!ReadObjectSetting(key, it.value(), object, outline)) return false;
        }
        plan_.objects.push_back(std::move(object));
        pending_.push_back({index, outline, &node});
        return true;
    }

    // ---- pass 2: fields and overrides ----

    bool ReadFields(const Pending& p) {
        // Here `p.node` is a plain object whose component list passed ReadComponentTypes, so its
        // shape is not checked again.
        auto list = p.node->find("components");
        if (list == p.node->end()) return true;
        PlannedObject& object = plan_.objects[size_t(p.index)];
        for (size_t i = 0; i < list->size(); ++i) {
            const json& c = (*list)[i];
            // Entry i of the JSON array is component i of the planned object, because pass 1
            // either added each entry or gave up.
            PlannedComponent& planned = object.components[i];
            for (auto it = c.begin(); it != c.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type" || key == "enabled") continue;
                std::string prefix = "component '" + planned.type->name + "': ";
                const FieldInfo* field = planned.type->FindField(key);
                if (!field) return ObjectError(p.outline, prefix + "unknown field '" + key + "'");
                // Set before decoding, since Warn may be called from inside it.
                fieldOwner_ = "object '" + PathOf(p.outline) + "': " + prefix;
                PlannedField value{field, {}};
                if (!DecodeField(*field, key, it.value(), p.outline, value.set))
                    return ObjectError(p.outline, prefix + DecodeError());
                planned.fields.push_back(std::move(value));
            }
        }
        return true;
    }

    // Splits each key at the first ':' and then at the first '.' after it:
    // "Child/Mesh:MeshRenderer.color" gives the path "Child/Mesh", the type "MeshRenderer" and the
    // field "color". Without a colon the whole key is type and field.
    bool ReadOverrides(const Pending& p) {
        auto list = p.node->find("overrides");
        if (list == p.node->end()) return true;
        if (!list->is_object())
            return ObjectError(
                p.outline, "overrides: expected an object of \"[path:]Component.field\": value");
        for (auto it = list->begin(); it != list->end(); ++it) {
            const std::string& key = it.key();
            std::string prefix = "override '" + key + "': ";
            size_t colon = key.find(':');
            std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
            std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
            size_t dot = rest.find('.');
            // Refuses keys with no dot, an empty type (".color") or an empty field ("Ball.").
            if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
                return ObjectError(p.outline, prefix + "expected \"[child/path:]Component.field\"");
            std::string typeName = rest.substr(0, dot), fieldName = rest.substr(dot + 1);

            // The path starts below the instance's root and leaves out the root's own name; an
            // empty path means the root itself. As an instance takes no children from the file,
            // the search stays inside the copy.
            int target = path.empty() ? p.outline : FindFrom(p.outline, path);
            if (target < 0)
                return ObjectError(p.outline, prefix + "no object '" + path + "' in the prefab");
            const TypeInfo* type = FindTypeInfo(typeName);
            if (!type)
                return ObjectError(p.outline, prefix + "unknown component type '" + typeName + "'");
            // The first component of the type is taken; further ones of the same type on that
            // object cannot be reached by an override. Types are compared by address, both sides
            // coming from the registry's TypeInfo.
            int slot = -1;
            for (int s = 0; s < ComponentCount(target) && slot < 0; ++s)
                if (&ComponentType(target, s) == type) slot = s;
            if (slot < 0)
                return ObjectError(p.outline, prefix + "object '" + PathOf(target) +
                                                  "' has no component '" + typeName + "'");
            const FieldInfo* field = type->FindField(fieldName);
            if (!field) return ObjectError(p.outline, prefix + "unknown field '" + fieldName + "'");
            fieldOwner_ = "object '" + PathOf(p.outline) + "': " + prefix;
            // `target` is an index into this plan's outline, not into that of the prefab.
            PlannedOverride o{target, slot, type, {field, {}}};
            if (!DecodeField(*field, fieldName, it.value(), target, o.value.set))
                return ObjectError(p.outline, prefix + DecodeError());
            plan_.objects[size_t(p.index)].overrides.push_back(std::move(o));
        }
        return true;
    }

    // The parser is one context reused for every field in the file, so the holder, the path and
    // the nesting depth are reset here; otherwise they would carry over from the field before.
    bool DecodeField(const FieldInfo& field, const std::string& name, const json& value, int holder,
                     FieldSetter& out) {
        holder_ = holder;
        where = name;
        depth = 0;
        bool ok = field.Decode(value, *this, out);
        if (!ok && !failed()) Fail("unreadable value");  // a reader that forgot to say why
        return ok;
    }

    Plan& plan_;
    std::string& error_;
    std::vector<Pending> pending_;
    // Outline indexes of the objects without a parent, in file order; filled between the passes,
    // like `children_`.
    std::vector<int> roots_;
    std::vector<std::vector<int>> children_;  // by outline index
    // Outline index of the object whose field is being decoded; "." and "./" paths start from it.
    int holder_ = -1;
    std::string fieldOwner_;  // "object 'X': component 'Y': ", for warnings
};
}  // namespace

// The plan is filled as a mutable object and handed out as const. On failure the half-filled plan
// goes away with this function's pointer, so a caller sees a complete plan or nullptr.
std::shared_ptr<const Plan> ParseJson(const json& root, std::string shownName, FileKind kind,
                                      std::string& error) {
    auto plan = std::make_shared<Plan>();
    plan->file = std::move(shownName);
    Parser parser(*plan, error);
    if (!parser.Run(root, kind)) return nullptr;
    return plan;
}

// Errors found while parsing show the path as Assets::DisplayPath gives it.
std::shared_ptr<const Plan> ParseFile(const std::filesystem::path& file, FileKind kind,
                                      std::string& error) {
    json root;
    if (!ReadJsonFile(file, root, error)) return nullptr;
    return ParseJson(root, Assets::DisplayPath(file), kind, error);
}

}  // namespace dd::scene
