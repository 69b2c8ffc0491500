#pragma once
// The region's surface builder as a scene component: every GenerateMesh rebuilds the sand with
// dd::SurfaceBuilder and hands the results on: the surface to the MeshFilter on this object, the
// walls (wall_mesh.h) to `walls`, one closed path per outline to `wallCollider`, the shaded rim
// along the dug edges to `rim` (rim_mesh.h).
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/components2d.h"
#include "platform/render/mesh_filter.h"
#include "terrain/surface_builder.h"

class MeshGenerator : public dd::Component, public dd::SurfaceBuilder {
public:
    dd::Ref<dd::MeshFilter> walls;
    float wallHeight = 0.5f;  // depth of the walls along +z, local units
    dd::Ref<dd::PolygonCollider2D> wallCollider;
    dd::Ref<dd::MeshFilter> rim;
    float rimWidth = 0.2f;       // world units into the sand
    float rimHalfHeight = 0.0f;  // see dd::RimStyle::halfHeight

    MeshGenerator() = default;
    // A copy builds meshes of its own.
    MeshGenerator(const MeshGenerator& o)
        : dd::Component(o),
          dd::SurfaceBuilder(o),
          walls(o.walls),
          wallHeight(o.wallHeight),
          wallCollider(o.wallCollider),
          rim(o.rim),
          rimWidth(o.rimWidth),
          rimHalfHeight(o.rimHalfHeight) {}

    void GenerateMesh(const dd::DensityMap& map, float squareSize);

private:
    void BuildSurface(dd::Mesh& out);
    void BuildWalls(dd::Mesh& out);
    void BuildRim(dd::Mesh& out);
    // Handed to a mesh as the work its first draw does (the meshes are drawing only).
    void BuildOnDraw(dd::Mesh& mesh, void (MeshGenerator::*build)(dd::Mesh&));
    int buildsSinceSurfaceDrawn_ = 0;  // one: the latest build's edit brings the copy up to date
    dd::DensityMap builtMap_;  // the map of the latest build, for the meshes built when drawn
    float builtSquareSize_ = 0.25f;
    float builtWallHeight_ = 0.5f;
    // The walls' lists, kept for their capacity: a drawn frame does not allocate.
    std::vector<glm::vec3> wallVertices_;
    std::vector<int> wallQuads_;      // every quad's triangles
    std::vector<int> wallTriangles_;  // those drawn
    std::shared_ptr<dd::Mesh> surface_;
    std::shared_ptr<dd::Mesh> wallMesh_;
    std::shared_ptr<dd::Mesh> rimMesh_;
};
