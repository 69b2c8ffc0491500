#pragma once
// The result of one terrain build: what the surface renderer and the polygon collider of a region
// receive, and what its walls (wall_mesh.h) and rim (rim_mesh.h) are made from when drawn.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace dd {

// All positions are in the region's local frame: the grid is centred on the region's origin, x to
// the right, y up; the surface lies at z = 0.
struct TerrainMesh {
    // Surface: an indexed triangle list without duplicate vertices, three indices per triangle,
    // each triangle clockwise in the x-right, y-up view (seen by a camera looking along +z).
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

    // Boundary loops as indices into `vertices`, each starting at its lowest index and ending with
    // that index repeated. Outer boundaries and holes alike run counter-clockwise.
    std::vector<std::vector<int>> outlines;

    // One collider path per outline, in the same order: the (x, y) of each outline vertex without
    // the closing repeat (a path is implicitly closed). Exactly the outline: the points are not
    // cleaned, so zero-length steps (from values of exactly 0.7) stay in.
    std::vector<std::vector<glm::vec2>> paths;

    // What the latest build rewrote of `vertices` and `triangles`, so a copy of them can follow
    // without copying and recomputing everything. Unless `whole`: the entries before firstVertex
    // and firstIndex are as they were; from there to the end the lists are new (the entries after
    // the rewritten cell columns are the old ones moved by vertexShift / indexShift places, each
    // index raised by vertexShift). The normals that may differ, beyond a move, are those of
    // vertices [normalFirstVertex, normalEndVertex), and every triangle that uses one of them
    // lies in triangles [normalFirstIndex, normalEndIndex).
    struct SurfaceEdit {
        bool whole = true;  // everything may be new: first build, new size or spacing
        int firstVertex = 0;
        int vertexShift = 0;
        int firstIndex = 0;
        int indexShift = 0;
        int normalFirstVertex = 0;
        int normalEndVertex = 0;
        int normalFirstIndex = 0;
        int normalEndIndex = 0;
    };
    SurfaceEdit surfaceEdit;

    // Grows with every build that may have changed anything above; an unchanged revision means an
    // unchanged mesh, so whoever uploads or rebuilds colliders from it can skip the work.
    std::uint64_t revision = 0;
};

}  // namespace dd
