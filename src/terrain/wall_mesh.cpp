/*
 * Turns outline edges into separate quads in two passes over lists sized once: the indices follow
 * from the quad number alone, the positions from walking the outlines in order.
 */
#include "terrain/wall_mesh.h"

namespace dd {

void BuildWallQuads(const TerrainMesh& mesh, float depth, std::vector<glm::vec3>& vertices,
                    std::vector<int>& triangles) {
    // The closing repeat makes n entries n - 1 edges: a triangular outline has 4 entries, so 3
    // edges, 12 vertices and 18 indices. Both lists must have their final size before their data
    // pointers are taken.
    std::size_t edges = 0;
    for (const std::vector<int>& outline : mesh.outlines)
        if (!outline.empty()) edges += outline.size() - 1;
    vertices.resize(4 * edges);
    triangles.resize(6 * edges);
    int* index = triangles.data();
    for (std::size_t q = 0; q < edges; ++q, index += 6) {
        const int s = int(q) * 4;
        index[0] = s;
        index[1] = s + 2;
        index[2] = s + 3;
        index[3] = s + 3;
        index[4] = s + 1;
        index[5] = s;
    }
    // Whole vectors built from scalars: small temporaries read back whole would stall the stores.
    const glm::vec3* const surface = mesh.vertices.data();
    glm::vec3* wall = vertices.data();
    for (const std::vector<int>& outline : mesh.outlines) {
        const int* at = outline.data();
        // Written as i + 1 < size because size() - 1 would wrap round for an empty outline.
        for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
            const glm::vec3& a = surface[at[i]];
            const glm::vec3& b = surface[at[i + 1]];
            const float ax = a.x, ay = a.y, az = a.z;
            const float bx = b.x, by = b.y, bz = b.z;
            wall[0] = glm::vec3(ax, ay, az);
            wall[1] = glm::vec3(bx, by, bz);
            wall[2] = glm::vec3(ax, ay, az + depth);
            wall[3] = glm::vec3(bx, by, bz + depth);
            wall += 4;
        }
    }
}

}  // namespace dd
