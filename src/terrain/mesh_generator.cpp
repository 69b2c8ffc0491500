#include "terrain/mesh_generator.h"

#include "platform/core/game_object.h"
#include "terrain/rim_mesh.h"

namespace {
void Fill(dd::Mesh& mesh, const std::vector<glm::vec3>& vertices,
          const std::vector<int>& triangles) {
    mesh.positions = vertices;
    mesh.indices.assign(triangles.begin(), triangles.end());
    mesh.RecalculateNormals();
    mesh.MarkChanged();
}
}  // namespace

void MeshGenerator::GenerateMesh(const dd::DensityMap& map, float squareSize) {
    uint64_t before = mesh().revision;
    dd::SurfaceBuilder::GenerateMesh(map, squareSize);
    if (mesh().revision == before && surface_) return;  // same map: nothing to hand on
    const dd::TerrainMesh& m = mesh();
    if (auto* own = gameObject().GetComponent<dd::MeshFilter>()) {
        if (!surface_) surface_ = std::make_shared<dd::Mesh>();
        Fill(*surface_, m.vertices, m.triangles);
        own->mesh = surface_;
    }
    if (dd::MeshFilter* w = walls.get()) {
        if (!wallMesh_) wallMesh_ = std::make_shared<dd::Mesh>();
        Fill(*wallMesh_, m.wallVertices, dd::WallTrianglesOffBorder(m, map, squareSize));
        w->mesh = wallMesh_;
    }
    if (dd::MeshFilter* r = rim.get()) {
        if (!rimMesh_) rimMesh_ = std::make_shared<dd::Mesh>();
        dd::BuildRimMesh(m, map, squareSize,
                         dd::RimStyle{.width = rimWidth, .halfHeight = rimHalfHeight}, *rimMesh_);
        r->mesh = rimMesh_;
    }
    if (dd::PolygonCollider2D* c = wallCollider.get()) c->SetPaths(m.paths);
}
