/*
 * Finds components, children and coordinates in a scene object's JSON, and rounds or prints
 * numbers for it. The readers treat a missing or misshapen array as holding nothing and answer
 * with null, false or the caller's default, while SetCoord builds the array it needs. Returned
 * pointers lead into the document itself, so adding to or erasing from the array around them can
 * leave them invalid.
 */
#pragma once
// Small readers and writers of scene-file JSON shared by the level document's parts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "editor/level_doc.h"

namespace dd::editor::json {

inline double Snap(double v, double step = kGrid) {
    return std::round(v / step) * step;
}

inline bool HasComponent(const Json& object, const char* type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return false;
    return std::any_of(it->begin(), it->end(), [&](const Json& c) {
        return c.is_object() && c.value("type", std::string()) == type;
    });
}

inline Json* Component(Json& object, const char* type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (Json& c : *it)
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

inline const Json* Component(const Json& object, const char* type) {
    // The cast is sound because the other overload only reads.
    return Component(const_cast<Json&>(object), type);
}

inline Json* Child(Json& parent, const std::string& name) {
    auto it = parent.find("children");
    if (it == parent.end() || !it->is_array()) return nullptr;
    for (Json& c : *it)
        if (c.value("name", std::string()) == name) return &c;
    return nullptr;
}

// Removes `parent`'s first child called `name`; false when it has none.
inline bool EraseChild(Json& parent, const std::string& name) {
    auto it = parent.find("children");
    if (it == parent.end() || !it->is_array()) return false;
    for (size_t i = 0; i < it->size(); ++i)
        if ((*it)[i].value("name", std::string()) == name) {
            // Later children move down one place, so the loop must end here.
            it->erase(it->begin() + long(i));
            return true;
        }
    return false;
}

inline double Coord(const Json& object, int axis, const char* key = "position", double none = 0) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || int(it->size()) <= axis) return none;
    return (*it)[size_t(axis)].is_number() ? (*it)[size_t(axis)].get<double>() : none;
}

// Fills gaps on the way: axis 2 of [1] becomes [1, fill, v], and a missing key starts as three
// fills.
inline void SetCoord(Json& object, int axis, double v, const char* key = "position",
                     double fill = 0) {
    Json& p = object[key];
    if (!p.is_array()) p = Json::array({fill, fill, fill});
    while (int(p.size()) <= axis) p.push_back(fill);
    p[size_t(axis)] = v;
}

inline std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// A number as the content tools write it: no float noise past the fourth decimal.
inline double Clean(double v) {
    return std::round(v * 10000) / 10000;
}

}  // namespace dd::editor::json
