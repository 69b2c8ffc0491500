/*
 * Compares lists held in two builds element by element and turns the first mismatch into text that
 * a gtest failure can print. SameBits decides equality, Show formats values, and the
 * FirstDifference overloads join the two, with an empty string meaning no difference. SameMesh and
 * SameWalls wrap that text in an AssertionResult, naming the list that differs.
 */
#pragma once
// Exact comparison of two terrain builds, reporting the first difference.
#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "terrain/terrain_mesh.h"
#include "terrain/wall_mesh.h"

namespace dd::testing {

// Compares the stored bytes, so 0.0f and -0.0f count as different and a NaN equals a NaN with the
// same bits; == would answer the other way in both cases.
inline bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool SameBits(glm::vec2 a, glm::vec2 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}
inline bool SameBits(glm::vec3 a, glm::vec3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
inline bool SameBits(int a, int b) {
    return a == b;
}

inline std::string Show(int v) {
    return std::to_string(v);
}
inline std::string Show(glm::vec2 v) {
    std::ostringstream out;
    // Nine significant digits tell any two different finite floats apart; with the default six, a
    // mismatch in the last bit could print the same text on both sides.
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ")";
    return out.str();
}
inline std::string Show(glm::vec3 v) {
    std::ostringstream out;
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// The common length is compared before the sizes, so a wrong element is reported ahead of a
// missing one. {1, 2} against {1, 2, 3} has no differing element and gives "size 2 vs 3".
template <class T>
std::string FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!SameBits(a[i], b[i]))
            return "[" + std::to_string(i) + "] " + Show(a[i]) + " vs " + Show(b[i]);
    }
    if (a.size() != b.size()) {
        return "size " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    }
    return "";
}

// Lists of lists go through the flat overload one inner list at a time, giving for example "list
// 2: [5] 7 vs 8".
template <class T>
std::string FirstDifference(const std::vector<std::vector<T>>& a,
                            const std::vector<std::vector<T>>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const std::string d = FirstDifference(a[i], b[i]);
        if (!d.empty()) return "list " + std::to_string(i) + ": " + d;
    }
    if (a.size() != b.size()) {
        return "count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    }
    return "";
}

// Bit-for-bit equality of everything a build hands out (the revision and the edit aside).
inline ::testing::AssertionResult SameMesh(const TerrainMesh& actual, const TerrainMesh& expected) {
    // The order here decides which list is named when several differ.
    const std::pair<const char*, std::string> parts[] = {
        {"vertices", FirstDifference(actual.vertices, expected.vertices)},
        {"triangles", FirstDifference(actual.triangles, expected.triangles)},
        {"outlines", FirstDifference(actual.outlines, expected.outlines)},
        {"paths", FirstDifference(actual.paths, expected.paths)},
    };
    for (const auto& [name, difference] : parts) {
        if (!difference.empty()) return ::testing::AssertionFailure() << name << " " << difference;
    }
    return ::testing::AssertionSuccess();
}

// Wall quads, as BuildWallQuads writes them.
struct Walls {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
};

// The walls made from `built` into `walls` (lists kept from earlier calls, as the drawing code
// keeps them) against `expected`, bit for bit.
inline ::testing::AssertionResult SameWalls(const TerrainMesh& built, float depth, Walls& walls,
                                            const Walls& expected) {
    BuildWallQuads(built, depth, walls.vertices, walls.triangles);
    std::string difference = FirstDifference(walls.vertices, expected.vertices);
    if (!difference.empty()) return ::testing::AssertionFailure() << "wall vertices " << difference;
    difference = FirstDifference(walls.triangles, expected.triangles);
    if (!difference.empty())
        return ::testing::AssertionFailure() << "wall triangles " << difference;
    return ::testing::AssertionSuccess();
}

}  // namespace dd::testing
