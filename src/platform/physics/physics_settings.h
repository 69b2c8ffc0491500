#pragma once
// World-wide physics settings, shipped in content/settings/physics.json:
//
//   { "gravity": [0, -14.7], "velocityIterations": 8, "positionIterations": 3,
//     "defaultFriction": 0.4, "defaultRestitution": 0.3, "defaultDensity": 1,
//     "pathMinPointDistance": 0.01 }
//
// Every field is optional; a missing one keeps its default below. A field of the wrong type or
// out of range keeps its default and is reported ("PHYSICS: <file>: field '<name>': ..."); an
// unknown field is reported and ignored. Loading never throws and never fails.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace dd {

struct PhysicsSettings {
    // Units per second squared. 1.5 g on a view 10 units wide keeps balls of radius ~0.22 lively.
    glm::vec2 gravity{0.0f, -14.7f};
    int velocityIterations = 8;  // [1, 100]
    int positionIterations = 3;  // [1, 100]
    // Used by shapes and chain sets created without a PhysicsMaterial of their own.
    float defaultFriction = 0.4f;     // [0, 10]
    float defaultRestitution = 0.3f;  // [0, 1]
    float defaultDensity = 1.0f;      // (0, 1000]
    // Chain paths drop a point closer than this to the previous kept one. Box2D asserts on edges
    // of 0.005 or less, so values up to that are rejected. (0.005, 1].
    float pathMinPointDistance = 0.01f;
};

// Parses settings from JSON text. `sourceName` (usually the file path) starts every problem
// line. Problems are logged at error level and, if `problems` is given, appended to it.
PhysicsSettings ParsePhysicsSettings(std::string_view jsonText, std::string_view sourceName,
                                     std::vector<std::string>* problems = nullptr);

// Reads and parses a settings file. A missing or unreadable file is a problem too: the result
// is then all defaults.
PhysicsSettings LoadPhysicsSettings(const std::string& path,
                                    std::vector<std::string>* problems = nullptr);

}  // namespace dd
