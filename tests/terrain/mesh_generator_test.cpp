// The meshes the generator hands to its mesh displays follow each build in place (only what a
// cut changed is copied and has its normals recomputed): they must equal meshes made from scratch
// from the same build, normals bit for bit, along cuts anywhere in the region, repeats, rectangles
// and changes of wall depth.
#include <random>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/mesh_filter.h"
#include "terrain/mesh_generator.h"
#include "terrain/region_map.h"
#include "terrain/rim_mesh.h"
#include "terrain/stamp_corners.h"

namespace dd {
namespace {

Mesh FromScratch(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles) {
    Mesh m;
    m.positions = vertices;
    m.indices.assign(triangles.begin(), triangles.end());
    m.RecalculateNormals();
    return m;
}

void ExpectSame(const Mesh& got, const Mesh& want, const char* what, int step) {
    ASSERT_EQ(got.positions, want.positions) << what << " step " << step;
    ASSERT_EQ(got.indices, want.indices) << what << " step " << step;
    ASSERT_EQ(got.normals, want.normals) << what << " step " << step;
}

TEST(MeshGenerator, DisplayedMeshesFollowEveryBuild) {
    Engine engine;
    GameObject* region = engine.CreateObject("Region");
    GameObject* walls = engine.CreateObject("Walls", &region->transform());
    auto* surface = region->AddComponent<MeshFilter>();
    auto* wallFilter = walls->AddComponent<MeshFilter>();
    auto* generator = region->AddComponent<MeshGenerator>();
    generator->walls = wallFilter;

    const RegionPlacement place = PlaceRegion(30, 22, 0.25f, {0.0f, 0.0f});
    DensityMap map(30, 22);
    FillMap(map);
    std::mt19937 rng(5);
    const glm::vec2 half = place.offset * 1.2f;
    std::uniform_real_distribution<float> px(-half.x, half.x), py(-half.y, half.y);
    std::uniform_real_distribution<float> radius(0.1f, 1.2f), turn(0.0f, 3.2f);
    for (int i = 0; i < 150; ++i) {
        const glm::vec3 at(px(rng), py(rng), 0.0f);
        if (i % 25 == 7) {
            const StampCorners s = ComputeStampCorners(at, turn(rng), {1.5f, 0.8f});
            Cut(map, place, s.leftTop, s.rightTop, s.rightBottom, s.leftBottom);
        } else if (i % 30 == 13) {
            generator->wallHeight = 0.25f + float(i % 4);  // same map, other walls
        } else if (i % 10 != 5) {                          // every tenth build repeats the map
            Cut(map, place, at, radius(rng));
        }
        generator->GenerateMesh(map, 0.25f);
        const TerrainMesh& built = generator->mesh();
        ExpectSame(*surface->mesh, FromScratch(built.vertices, built.triangles), "surface", i);
        ExpectSame(*wallFilter->mesh,
                   FromScratch(built.wallVertices, WallTrianglesOffBorder(built, map, 0.25f)),
                   "walls", i);
    }
}

}  // namespace
}  // namespace dd
