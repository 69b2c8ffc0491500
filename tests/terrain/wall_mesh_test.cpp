#include "terrain/wall_mesh.h"

#include <gtest/gtest.h>

#include "terrain/region_map.h"
#include "terrain/surface_builder.h"

namespace dd {
namespace {

// Quad q stands under the q-th outline edge A -> B, counted across the outlines in order: A, B,
// then both pushed back by the depth, and its two triangles.
void ExpectQuadPerEdge(const TerrainMesh& mesh, float depth, const std::vector<glm::vec3>& vertices,
                       const std::vector<int>& triangles, const char* what) {
    std::size_t q = 0;
    for (const std::vector<int>& outline : mesh.outlines) {
        for (std::size_t i = 0; i + 1 < outline.size(); ++i, ++q) {
            ASSERT_LE(4 * q + 4, vertices.size()) << what;
            ASSERT_LE(6 * q + 6, triangles.size()) << what;
            const glm::vec3 a = mesh.vertices[outline[i]], b = mesh.vertices[outline[i + 1]];
            const glm::vec3 back(0.0f, 0.0f, depth);
            EXPECT_EQ(vertices[4 * q], a) << what << " quad " << q;
            EXPECT_EQ(vertices[4 * q + 1], b) << what << " quad " << q;
            EXPECT_EQ(vertices[4 * q + 2], a + back) << what << " quad " << q;
            EXPECT_EQ(vertices[4 * q + 3], b + back) << what << " quad " << q;
            const int s = int(4 * q);
            EXPECT_EQ(std::vector<int>(triangles.begin() + long(6 * q),
                                       triangles.begin() + long(6 * q + 6)),
                      (std::vector<int>{s, s + 2, s + 3, s + 3, s + 1, s}))
                << what << " quad " << q;
        }
    }
    EXPECT_EQ(vertices.size(), 4 * q) << what;
    EXPECT_EQ(triangles.size(), 6 * q) << what;
}

// One pair of lists through builds with more, no and fewer edges: each time exactly the walls of
// that build, nothing left over from the one before.
TEST(WallMesh, OneQuadPerOutlineEdgeInListsReused) {
    DensityMap holed(7, 7);
    FillMap(holed);
    holed(3, 3) = 0.0f;  // two outlines
    DensityMap diamond(3, 3);
    diamond(1, 1) = 1.0f;
    struct Case {
        const char* name;
        DensityMap map;
        float depth;
        std::size_t edges;
    };
    const Case cases[] = {
        {"sand with a hole", holed, 0.5f, 24},
        {"no sand", DensityMap(6, 5), 0.5f, 0},
        {"a diamond", diamond, 2.0f, 4},
        {"sand with a hole, deeper", holed, 0.6f, 24},
    };
    std::vector<glm::vec3> vertices{glm::vec3(9.0f)};
    std::vector<int> triangles{7, 7, 7};
    for (const Case& c : cases) {
        SurfaceBuilder builder;
        builder.GenerateMesh(c.map, 1.0f);
        BuildWallQuads(builder.mesh(), c.depth, vertices, triangles);
        EXPECT_EQ(vertices.size(), 4 * c.edges) << c.name;
        ExpectQuadPerEdge(builder.mesh(), c.depth, vertices, triangles, c.name);
    }
}

}  // namespace
}  // namespace dd
