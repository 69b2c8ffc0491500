#pragma once
// The shaded rim along a region's dug edges: a strip lying on the sand just inside every outline,
// opaque at the edge and fading into the sand, so that tunnels and pockets look dug rather than
// printed. Edges along the map's own border are left out: there the region meets its neighbour
// (or the frame), and a rim would draw a seam across unbroken sand. Drawing only; the collider
// keeps the exact outline.
#include <glm/vec4.hpp>

#include "platform/render/mesh.h"
#include "terrain/density_map.h"
#include "terrain/terrain_mesh.h"

namespace dd {

struct RimStyle {
    // The strip's colour at the edge, multiplied with the material's (white: these as they are):
    // `shade` where the air lies beside or below the sand, `lit` where it lies above, blended by
    // how far the edge faces up, so floors of tunnels catch the light and ceilings stay dark.
    glm::vec4 shade{0.227f, 0.122f, 0.039f, 0.63f};
    glm::vec4 lit{1.0f, 0.97f, 0.86f, 0.62f};
    float width = 0.2f;    // world units into the sand
    float depth = -0.01f;  // z of the strip: just in front of the surface (z = 0)
    // Edges whose middle lies further than this from the region's centre (local |y|) get no rim:
    // stacked regions share rows of sand, and each draws the rim of its own half of the shared
    // rows only, since two translucent strips over one edge block each other in the depth test.
    // 0: no limit.
    float halfHeight = 0.0f;
};

// True when local point `p` lies in the outermost cell of a map of that size: on the undug
// border where a region meets its neighbour or the frame.
bool OnMapBorder(const DensityMap& map, float squareSize, glm::vec2 p);
// True when the outline edge a -> b runs along that border (within the outermost cell and more
// along the map's edge than across it); a tunnel edge crossing the border is not along it.
bool AlongMapBorder(const DensityMap& map, float squareSize, glm::vec2 a, glm::vec2 b);

// Into `kept`, the triangles of the wall quads `wallVertices`, `wallTriangles` (BuildWallQuads,
// wall_mesh.h) less those along the map's border: seen through the small gaps where two regions'
// tunnel edges meet, they showed as dark wedges.
void WallTrianglesOffBorder(const std::vector<glm::vec3>& wallVertices,
                            const std::vector<int>& wallTriangles, const DensityMap& map,
                            float squareSize, std::vector<int>& kept);

// Rebuilds `out` (positions, colours of the style at the edge and clear inside, indices; normals
// facing the camera) from the outlines of `mesh`, built from `map` at grid spacing `squareSize`.
// Triangles are clockwise as seen from the camera. Calls out.MarkChanged().
void BuildRimMesh(const TerrainMesh& mesh, const DensityMap& map, float squareSize,
                  const RimStyle& style, Mesh& out);

}  // namespace dd
