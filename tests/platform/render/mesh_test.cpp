#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace dd {
namespace {

// Two triangles forming a unit square, wound clockwise as the camera sees them.
Mesh FacingSquare() {
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

TEST(Mesh, RecalculatedNormalsFaceTheCameraForClockwiseTriangles) {
    Mesh mesh = FacingSquare();
    mesh.positions.push_back({5, 5, 5});  // used by no triangle
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 5u);
    for (const glm::vec3& n : mesh.normals) {
        EXPECT_FLOAT_EQ(n.x, 0);
        EXPECT_FLOAT_EQ(n.y, 0);
        EXPECT_FLOAT_EQ(n.z, -1);
    }
}

TEST(Mesh, SharedVertexAveragesItsFacesByArea) {
    // A roof: one face towards -z, one towards +x, sharing the ridge. The big face dominates.
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, 0, 1}};
    mesh.indices = {0, 1, 2, 0, 3, 1};
    mesh.RecalculateNormals();
    const glm::vec3 ridge = mesh.normals[0];
    EXPECT_NEAR(glm::length(ridge), 1.0f, 1e-6f);
    EXPECT_LT(ridge.z, 0);
    EXPECT_LT(ridge.x, 0);
    EXPECT_GT(-ridge.z, -ridge.x);
}

TEST(Mesh, ValidateNamesWhatIsWrong) {
    struct Case {
        const char* what;
        void (*damage)(Mesh&);
        const char* expected;
    };
    const Case cases[] = {
        {"good", [](Mesh&) {}, ""},
        {"index out of range", [](Mesh& m) { m.indices[4] = 7; },
         "index 7 out of range (4 vertices)"},
        {"dangling triangle", [](Mesh& m) { m.indices.push_back(0); }, "not a multiple of 3"},
        {"short normals", [](Mesh& m) { m.normals.resize(3); }, "normals has 3 entries"},
        {"long uvs", [](Mesh& m) { m.uvs.resize(5); }, "uvs has 5 entries"},
        {"short colours", [](Mesh& m) { m.colours.resize(1); }, "colours has 1 entries"},
    };
    for (const Case& c : cases) {
        Mesh mesh = FacingSquare();
        c.damage(mesh);
        const std::string problem = mesh.Validate();
        if (*c.expected == '\0') {
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": " << problem;
        }
    }
}

TEST(Mesh, MarkChangedBumpsTheRevisionAndClearKeepsIt) {
    Mesh mesh = FacingSquare();
    mesh.MarkChanged();
    mesh.Clear();
    EXPECT_EQ(mesh.revision, 1u);
    EXPECT_TRUE(mesh.positions.empty() && mesh.indices.empty());
    EXPECT_EQ(mesh.Validate(), "");
}

// A ranged recomputation after an edit gives what a full one gives, and leaves the normals
// outside its range alone (a strip of four bent triangles; vertices 4 and 5 move up).
TEST(Mesh, RangedNormalsMatchAFullRecomputationOfTheirVertices) {
    Mesh m;
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0.3f}, {1, 1, 0.3f}, {2, 0, 0}, {2, 1, 0}};
    m.indices = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    m.RecalculateNormals();
    const std::vector<glm::vec3> before = m.normals;
    m.positions[4].z = m.positions[5].z = 0.8f;
    m.RecalculateNormals(2, 6, 0, 12);  // vertices 2..5 and every triangle using them
    Mesh full = m;
    full.RecalculateNormals();
    EXPECT_EQ(m.normals, full.normals);
    m.RecalculateNormals(4, 6, 6, 12);
    m.normals[0] = glm::vec3(7);  // a normal outside the range stays what it is
    m.RecalculateNormals(4, 6, 6, 12);
    EXPECT_EQ(m.normals[0], glm::vec3(7));
    EXPECT_EQ(before[1], m.normals[1]);
}

}  // namespace
}  // namespace dd
