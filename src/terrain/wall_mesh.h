#pragma once
// The walls of a terrain build: a quad from the surface back along +z under every outline edge.
// Drawing only, so they are made from a build's result when a draw asks for them rather than by
// the build itself.
#include <vector>

#include <glm/vec3.hpp>

#include "terrain/terrain_mesh.h"

namespace dd {

// Rewrites `vertices` and `triangles` with the wall quads of `mesh`'s outlines, in outline order:
// four vertices of their own per edge A -> B (A, B, A + depth, B + depth along z) and two
// triangles (s, s + 2, s + 3) and (s + 3, s + 1, s), s the quad's first vertex. The lists keep
// their capacity, so a caller that holds on to them builds without allocating.
void BuildWallQuads(const TerrainMesh& mesh, float depth, std::vector<glm::vec3>& vertices,
                    std::vector<int>& triangles);

}  // namespace dd
