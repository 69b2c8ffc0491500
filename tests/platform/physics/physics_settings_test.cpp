/*
 * Checks how physics settings are read from JSON, both from a file on disk and from text given
 * directly. Each test passes in a list for problem messages, then compares that list and the
 * returned settings with what the input deserves. Default-constructed PhysicsSettings serve as the
 * reference, so changing a default value needs no edit here.
 */
#include "platform/physics/physics_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dd {
namespace {

// Both fragments must occur in the same line; a file name in one message and a field in another do
// not count.
bool AnyContains(const std::vector<std::string>& lines, const std::string& a,
                 const std::string& b) {
    for (const auto& l : lines) {
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    }
    return false;
}

TEST(PhysicsSettings, ShippedFileLoadsCleanly) {
    std::vector<std::string> problems;
    const std::string path = std::string(DD_CONTENT_DIR) + "/settings/physics.json";
    const PhysicsSettings s = LoadPhysicsSettings(path, &problems);
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(s.gravity.x, 0.0f);
    // Downward gravity may lie between one and two times 9.81, both ends included.
    EXPECT_LE(s.gravity.y, -9.81f);
    EXPECT_GE(s.gravity.y, -19.62f);
    EXPECT_GT(s.pathMinPointDistance, 0.005f);
}

TEST(PhysicsSettings, BadFieldKeepsItsDefaultAndNamesFileAndField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each text holds exactly one mistake: a wrong type, a wrong element count, a value out of
    // range or a misspelt key.
    const Case cases[] = {
        {R"({"gravity": "down"})", "gravity"},
        {R"({"gravity": [0, -9.8, 1]})", "gravity"},
        {R"({"velocityIterations": 0})", "velocityIterations"},
        {R"({"positionIterations": 2.5})", "positionIterations"},
        {R"({"defaultFriction": -1})", "defaultFriction"},
        {R"({"defaultRestitution": 1.5})", "defaultRestitution"},
        {R"({"defaultDensity": 0})", "defaultDensity"},
        {R"({"pathMinPointDistance": 0.005})", "pathMinPointDistance"},  // Box2D's own slop
        {R"({"gravty": [0, -1]})", "gravty"},
    };
    const PhysicsSettings d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> problems;
        const PhysicsSettings s = ParsePhysicsSettings(c.json, "lvl/physics.json", &problems);
        // Stops the test on a mismatch, so problems[0] below has an element to read.
        ASSERT_EQ(problems.size(), 1u);
        // The quotes are part of the match: for the first case the message must contain 'gravity'
        // in single quotes.
        EXPECT_TRUE(AnyContains(problems, "lvl/physics.json", std::string("'") + c.field + "'"))
            << problems[0];
        EXPECT_EQ(s.gravity, d.gravity);
        EXPECT_EQ(s.velocityIterations, d.velocityIterations);
        EXPECT_EQ(s.positionIterations, d.positionIterations);
        EXPECT_EQ(s.defaultFriction, d.defaultFriction);
        EXPECT_EQ(s.defaultRestitution, d.defaultRestitution);
        EXPECT_EQ(s.defaultDensity, d.defaultDensity);
        EXPECT_EQ(s.pathMinPointDistance, d.pathMinPointDistance);
    }
}

TEST(PhysicsSettings, GoodFieldsSurviveABadNeighbour) {
    std::vector<std::string> problems;
    // The bad field sits between two good ones, so reading must carry on past it.
    const PhysicsSettings s = ParsePhysicsSettings(
        R"({"gravity": [1, -20], "defaultFriction": "lots", "defaultRestitution": 0.5})", "f.json",
        &problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(s.gravity, glm::vec2(1.0f, -20.0f));
    EXPECT_EQ(s.defaultFriction, PhysicsSettings{}.defaultFriction);
    EXPECT_EQ(s.defaultRestitution, 0.5f);
}

TEST(PhysicsSettings, UnreadableOrBrokenFileGivesDefaults) {
    // The second text is well-formed JSON, but an array instead of an object.
    for (const char* text : {"{ \"gravity\": [0, ", "[1, 2]", ""}) {
        std::vector<std::string> problems;
        const PhysicsSettings s = ParsePhysicsSettings(text, "broken.json", &problems);
        ASSERT_EQ(problems.size(), 1u) << text;
        EXPECT_TRUE(AnyContains(problems, "broken.json", "defaults"));
        EXPECT_EQ(s.gravity, PhysicsSettings{}.gravity);
    }
    std::vector<std::string> problems;
    LoadPhysicsSettings("/nonexistent/physics.json", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(AnyContains(problems, "/nonexistent/physics.json", "no such file"));
}

}  // namespace
}  // namespace dd
