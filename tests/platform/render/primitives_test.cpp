/*
 * Builds every shape named in the suite at the bottom and checks its mesh for validity, centring,
 * size and winding. The parameterised tests each take the shape from GetParam() and make a fresh
 * mesh, so no state passes between them. The plain tests after them cover the name lookup and low
 * detail arguments.
 */
#include "platform/render/primitives.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace dd {
namespace {

class Primitives : public testing::TestWithParam<Primitive> {};

TEST_P(Primitives, AreWellFormedCentredAndFitAUnitBox) {
    const std::shared_ptr<Mesh> mesh = MakePrimitive(GetParam());
    ASSERT_EQ(mesh->Validate(), "");
    // Validate() accepts an empty mesh and one without normals or uvs, so these are asserted
    // separately. The loop below also indexes normals by position.
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    // Starts inverted, so the first vertex replaces both corners of the bounding box.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        EXPECT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-5f) << "vertex " << i;
        lo = glm::min(lo, mesh->positions[i]);
        hi = glm::max(hi, mesh->positions[i]);
    }
    const glm::vec3 extent = hi - lo, centre = (hi + lo) * 0.5f;
    // Only the longest side must be 1; a shape may be thinner along the other axes.
    EXPECT_NEAR(std::max({extent.x, extent.y, extent.z}), 1.0f, 1e-5f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(centre[axis], 0.0f, 1e-5f);
}

// Made when first drawn: nothing before, then the mesh itself at the scale asked for, seen as new.
TEST_P(Primitives, MadeWhenDrawnAreTheSameMeshScaledOnceDrawn) {
    const std::shared_ptr<Mesh> lazy = MakePrimitiveWhenDrawn(GetParam(), 2.5f);
    EXPECT_TRUE(lazy->positions.empty());
    const std::uint64_t before = lazy->revision;
    lazy->Prepare();
    const std::shared_ptr<Mesh> mesh = MakePrimitive(GetParam());
    // Only positions are scaled: a uniform scale leaves the directions of the normals unchanged,
    // so those are compared as they are.
    for (glm::vec3& p : mesh->positions) p *= 2.5f;
    EXPECT_EQ(lazy->positions, mesh->positions);
    EXPECT_EQ(lazy->normals, mesh->normals);
    EXPECT_EQ(lazy->uvs, mesh->uvs);
    EXPECT_EQ(lazy->indices, mesh->indices);
    EXPECT_GT(lazy->revision, before);
}

// Culling and lighting both read the winding: every triangle's front (clockwise as seen) must
// face where its vertex normals point, and for the convex shapes that is away from the centre.
TEST_P(Primitives, TrianglesFaceOutwardsAlongTheirNormals) {
    const std::shared_ptr<Mesh> mesh = MakePrimitive(GetParam());
    const Primitive kind = GetParam();
    // The inner wall of a donut faces its centre, so the centre test further down would reject a
    // correct one.
    const bool convex = kind != Primitive::Donut && kind != Primitive::Quad &&
                        kind != Primitive::Star && kind != Primitive::Gear;
    const auto& p = mesh->positions;
    int wrong = 0;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        // This order points towards the viewer of a clockwise triangle: (0,0,0), (0,1,0), (1,1,0)
        // gives (0,0,-1), towards a camera on the -z side.
        const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        // Counts failed corners, not triangles: one flipped triangle adds up to three here, and
        // one more below if convex.
        for (uint32_t v : {a, b, c}) wrong += glm::dot(face, mesh->normals[v]) <= 0.0f;
        if (convex) wrong += glm::dot(face, (p[a] + p[b] + p[c]) / 3.0f) <= 0.0f;
    }
    EXPECT_EQ(wrong, 0);
}

// gtest appends the generated string to the test name, so names must be unique and use only
// letters, digits and underscores. A new shape has to be added here and in the round trip list
// below.
INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         testing::Values(Primitive::Sphere, Primitive::Cone, Primitive::Cube,
                                         Primitive::Diamond, Primitive::Donut, Primitive::Quad,
                                         Primitive::Cylinder, Primitive::Capsule,
                                         Primitive::Pyramid, Primitive::Star, Primitive::Gear),
                         [](const auto& info) { return std::string(PrimitiveName(info.param)); });

TEST(PrimitiveNames, RoundTripAndRejectUnknown) {
    for (Primitive kind :
         {Primitive::Sphere, Primitive::Cone, Primitive::Cube, Primitive::Diamond, Primitive::Donut,
          Primitive::Quad, Primitive::Cylinder, Primitive::Capsule, Primitive::Pyramid,
          Primitive::Star, Primitive::Gear}) {
        EXPECT_EQ(PrimitiveFromName(PrimitiveName(kind)), kind);
    }
    EXPECT_EQ(PrimitiveFromName("Sphere"), std::nullopt);
    EXPECT_EQ(PrimitiveFromName(""), std::nullopt);
}

TEST(PrimitiveDetail, LowValuesAreRaisedToAWorkingMinimum) {
    // Zero, one and negative arguments must still give at least three triangles, which is nine
    // indices.
    for (const Mesh& mesh : {MakeSphere(0, 0), MakeCone(1), MakeDiamond(-4), MakeDonut(2, 2)}) {
        EXPECT_EQ(mesh.Validate(), "");
        EXPECT_GE(mesh.indices.size(), 9u);
    }
}

}  // namespace
}  // namespace dd
