#include "terrain/mesh_generator.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "terrain/rim_mesh.h"
#include "terrain/wall_mesh.h"

namespace {
void Fill(dd::Mesh& mesh, const std::vector<glm::vec3>& vertices,
          const std::vector<int>& triangles) {
    mesh.positions = vertices;
    mesh.indices.assign(triangles.begin(), triangles.end());
    mesh.RecalculateNormals();
    mesh.MarkChanged();
}

// Moves the entries from `at` on by `shift` places (dropping or opening entries at `at`).
template <class T>
void Shift(std::vector<T>& list, std::size_t at, int shift) {
    const auto from = list.begin() + std::ptrdiff_t(at);
    if (shift > 0) list.insert(from, std::size_t(shift), T{});
    if (shift < 0) list.erase(from, from - shift);
}

// The surface copy follows the build's edit: only the rewritten part and what moved is
// copied (and uploaded), and only the normals next to rewritten cells are recomputed.
void FollowSurface(dd::Mesh& mesh, const dd::TerrainMesh& m) {
    const dd::TerrainMesh::SurfaceEdit& e = m.surfaceEdit;
    const bool follows = !e.whole && mesh.normals.size() == mesh.positions.size() &&
                         mesh.positions.size() + e.vertexShift == m.vertices.size() &&
                         mesh.indices.size() + e.indexShift == m.triangles.size();
    if (!follows) return Fill(mesh, m.vertices, m.triangles);
    mesh.positions.resize(m.vertices.size());
    std::copy(m.vertices.begin() + e.firstVertex, m.vertices.end(),
              mesh.positions.begin() + e.firstVertex);
    mesh.indices.resize(m.triangles.size());
    std::copy(m.triangles.begin() + e.firstIndex, m.triangles.end(),
              mesh.indices.begin() + e.firstIndex);
    Shift(mesh.normals, std::size_t(e.firstVertex), e.vertexShift);
    mesh.RecalculateNormals(std::size_t(e.normalFirstVertex), std::size_t(e.normalEndVertex),
                            std::size_t(e.normalFirstIndex), std::size_t(e.normalEndIndex));
    mesh.MarkChangedFrom(std::size_t(std::min(e.firstVertex, e.normalFirstVertex)),
                         std::size_t(e.firstIndex));
}

// The walls are rebuilt whole from the outlines, but a cut changes a few quads: copy and
// recompute from the first changed quad to the last (quads share no vertices). `triangles` holds
// whole quads in increasing order (those along the map's border are left out).
void FollowWalls(dd::Mesh& mesh, const std::vector<glm::vec3>& v,
                 const std::vector<int>& triangles) {
    if (mesh.normals.size() != mesh.positions.size()) return Fill(mesh, v, triangles);
    const std::size_t oldCount = mesh.positions.size(), newCount = v.size();
    std::size_t head = 0;
    while (head < oldCount && head < newCount && mesh.positions[head] == v[head]) ++head;
    std::size_t tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           mesh.positions[oldCount - 1 - tail] == v[newCount - 1 - tail]) {
        ++tail;
    }
    std::size_t firstIndex = 0;
    const std::size_t kept = std::min(mesh.indices.size(), triangles.size());
    while (firstIndex < kept && mesh.indices[firstIndex] == std::uint32_t(triangles[firstIndex]))
        ++firstIndex;
    if (head == oldCount && head == newCount && firstIndex == mesh.indices.size() &&
        firstIndex == triangles.size()) {
        return;
    }
    const std::size_t first = head / 4 * 4, end = newCount - tail / 4 * 4;
    Shift(mesh.normals, first, int(newCount) - int(oldCount));
    mesh.positions.resize(newCount);
    std::copy(v.begin() + std::ptrdiff_t(first), v.end(),
              mesh.positions.begin() + std::ptrdiff_t(first));
    mesh.indices.resize(triangles.size());
    std::copy(triangles.begin() + std::ptrdiff_t(firstIndex), triangles.end(),
              mesh.indices.begin() + std::ptrdiff_t(firstIndex));
    // The quads of vertices [first, end), six indices each, lie together in the list.
    auto quadStart = [&](std::size_t vertex) {
        std::size_t lo = 0, hi = triangles.size() / 6;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (std::size_t(triangles[mid * 6]) < vertex)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo * 6;
    };
    mesh.RecalculateNormals(first, end, quadStart(first), quadStart(end));
    mesh.MarkChangedFrom(first, firstIndex);
}
}  // namespace

void MeshGenerator::BuildSurface(dd::Mesh& out) {
    if (buildsSinceSurfaceDrawn_ == 1)
        FollowSurface(out, mesh());
    else  // the edits of several builds are not kept: copy it whole
        Fill(out, mesh().vertices, mesh().triangles);
    buildsSinceSurfaceDrawn_ = 0;
}

void MeshGenerator::BuildWalls(dd::Mesh& out) {
    dd::BuildWallQuads(mesh(), builtWallHeight_, wallVertices_, wallQuads_);
    dd::WallTrianglesOffBorder(wallVertices_, wallQuads_, builtMap_, builtSquareSize_,
                               wallTriangles_);
    // Against what was drawn last, however many builds ago: the walls are compared, not edited.
    FollowWalls(out, wallVertices_, wallTriangles_);
}

void MeshGenerator::BuildRim(dd::Mesh& out) {
    dd::BuildRimMesh(mesh(), builtMap_, builtSquareSize_,
                     dd::RimStyle{.width = rimWidth, .halfHeight = rimHalfHeight}, out);
}

void MeshGenerator::BuildOnDraw(dd::Mesh& target, void (MeshGenerator::*build)(dd::Mesh&)) {
    target.pending = [self = dd::Ref<MeshGenerator>(this), build](dd::Mesh& out) {
        if (MeshGenerator* g = self.get()) (g->*build)(out);
    };
}

void MeshGenerator::GenerateMesh(const dd::DensityMap& map, float squareSize) {
    const uint64_t before = mesh().revision;
    dd::SurfaceBuilder::GenerateMesh(map, squareSize);
    const bool sameMesh = mesh().revision == before && surface_;
    if (sameMesh && wallHeight == builtWallHeight_) return;  // nothing to hand on
    builtWallHeight_ = wallHeight;
    dd::MeshFilter* w = walls.get();
    dd::MeshFilter* r = rim.get();
    if (w || r) {
        builtMap_ = map;
        builtSquareSize_ = squareSize;
    }
    if (w) {
        if (!wallMesh_) wallMesh_ = std::make_shared<dd::Mesh>();
        BuildOnDraw(*wallMesh_, &MeshGenerator::BuildWalls);
        w->mesh = wallMesh_;
    }
    if (sameMesh) return;  // only the walls' depth is new
    if (auto* own = gameObject().GetComponent<dd::MeshFilter>()) {
        if (!surface_) surface_ = std::make_shared<dd::Mesh>();
        ++buildsSinceSurfaceDrawn_;
        BuildOnDraw(*surface_, &MeshGenerator::BuildSurface);
        own->mesh = surface_;
    }
    if (r) {
        if (!rimMesh_) rimMesh_ = std::make_shared<dd::Mesh>();
        BuildOnDraw(*rimMesh_, &MeshGenerator::BuildRim);
        r->mesh = rimMesh_;
    }
    if (dd::PolygonCollider2D* c = wallCollider.get()) c->SetPaths(mesh().paths);
}
