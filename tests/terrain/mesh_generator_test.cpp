// The meshes the generator hands to its mesh displays follow each build in place (only what a
// cut changed is copied and has its normals recomputed): they must equal meshes made from scratch
// from the same build, normals bit for bit, along cuts anywhere in the region, repeats, rectangles
// and changes of wall depth. The meshes are drawing only and are brought up to date when a draw
// asks for them.
#include <random>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/mesh_filter.h"
#include "terrain/mesh_generator.h"
#include "terrain/region_map.h"
#include "terrain/rim_mesh.h"
#include "terrain/stamp_corners.h"
#include "terrain/wall_mesh.h"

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
    std::vector<glm::vec3> wallVertices;
    std::vector<int> wallQuads, wallTriangles;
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
        // Brought up to date when drawn: here after every build, or after several.
        if (i % 7 >= 4) continue;
        surface->mesh->Prepare();
        wallFilter->mesh->Prepare();
        ExpectSame(*surface->mesh, FromScratch(built.vertices, built.triangles), "surface", i);
        BuildWallQuads(built, generator->wallHeight, wallVertices, wallQuads);
        WallTrianglesOffBorder(wallVertices, wallQuads, map, 0.25f, wallTriangles);
        ExpectSame(*wallFilter->mesh, FromScratch(wallVertices, wallTriangles), "walls", i);
    }
}

// The rim is drawing only: it is built when a draw first asks for it, from the latest build, so
// cuts that are never drawn cost nothing, and one drawn after several cuts shows the last one.
TEST(MeshGenerator, RimIsBuiltWhenDrawnFromTheLatestBuild) {
    Engine engine;
    GameObject* region = engine.CreateObject("Region");
    GameObject* rimObject = engine.CreateObject("Rim", &region->transform());
    auto* rimFilter = rimObject->AddComponent<MeshFilter>();
    auto* generator = region->AddComponent<MeshGenerator>();
    generator->rim = rimFilter;

    const RegionPlacement place = PlaceRegion(30, 22, 0.25f, {0.0f, 0.0f});
    DensityMap map(30, 22);
    FillMap(map);
    auto expectRimOfLatestBuild = [&](const DensityMap& built, const char* when) {
        ASSERT_TRUE(rimFilter->mesh) << when;
        Mesh& drawn = *rimFilter->mesh;
        EXPECT_TRUE(drawn.pending) << when << ": built before anything drew it";
        drawn.Prepare();
        EXPECT_FALSE(drawn.pending) << when;
        Mesh want;
        BuildRimMesh(generator->mesh(), built, 0.25f, RimStyle{}, want);
        EXPECT_FALSE(want.indices.empty()) << when;
        EXPECT_EQ(drawn.positions, want.positions) << when;
        EXPECT_EQ(drawn.colours, want.colours) << when;
        EXPECT_EQ(drawn.indices, want.indices) << when;
    };
    Cut(map, place, {0.5f, 0.5f, 0.0f}, 1.0f);
    generator->GenerateMesh(map, 0.25f);
    expectRimOfLatestBuild(map, "one cut");

    for (float x : {-1.5f, -0.5f, 1.5f}) {
        Cut(map, place, {x, -1.0f, 0.0f}, 0.8f);
        generator->GenerateMesh(map, 0.25f);
    }
    const DensityMap built = map;
    Cut(map, place, {2.0f, 1.5f, 0.0f}, 0.8f);  // the caller's map changes after the build
    expectRimOfLatestBuild(built, "three cuts");

    rimFilter->mesh->Prepare();  // nothing changed since: nothing to build
    EXPECT_FALSE(rimFilter->mesh->pending);
}

}  // namespace
}  // namespace dd
