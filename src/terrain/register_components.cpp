/*
 * Tells the scene registry which terrain component types exist and which of their members go by
 * name, pairing each string with a type, member pointer or method pointer and, for numbers, a
 * permitted range. Runtime state such as RegionGenerator's map and offset is not listed.
 */
#include "terrain/register_components.h"

#include "platform/scene_io/registry.h"
#include "terrain/digging.h"
#include "terrain/region_generator.h"
#include "terrain/tool_ring.h"

void RegisterTerrainComponents(dd::ComponentRegistry& reg) {
    // Stamp's cutterType field below has this type, so a new cutter shape needs a name here too.
    reg.Enum<Stamp::CutterType>(
        {{"Circle", Stamp::CutterType::Circle}, {"Rectangle", Stamp::CutterType::Rectangle}});
    // At the minimum of 2 points an axis has one cell, and FillMap leaves such a map all 0 because
    // every point is on the ring; 256 x 256 gives 65536 points.
    reg.Type<RegionGenerator>("RegionGenerator")
        .Field("scale", &RegionGenerator::scale, dd::FieldRange::Within(0.01, 10))
        .Field("width", &RegionGenerator::width, dd::FieldRange::Within(2, 256))
        .Field("height", &RegionGenerator::height, dd::FieldRange::Within(2, 256))
        .Field("randomObstacle", &RegionGenerator::randomObstacle)
        .Field("obstacleSets", &RegionGenerator::obstacleSets)
        .Field("meshGenerator", &RegionGenerator::meshGenerator)
        .Method("GenerateMap", &RegionGenerator::GenerateMap)
        .Method("FillMap", &RegionGenerator::FillMap)
        .Method("CutStamps", &RegionGenerator::CutStamps);
    // BuildRimMesh reads a halfHeight of 0 as no limit, not as no rim.
    reg.Type<MeshGenerator>("MeshGenerator")
        .Field("walls", &MeshGenerator::walls)
        .Field("wallHeight", &MeshGenerator::wallHeight, dd::FieldRange::Within(0, 100))
        .Field("wallCollider", &MeshGenerator::wallCollider)
        .Field("rim", &MeshGenerator::rim)
        .Field("rimWidth", &MeshGenerator::rimWidth, dd::FieldRange::Within(0, 10))
        .Field("rimHalfHeight", &MeshGenerator::rimHalfHeight, dd::FieldRange::Within(0, 1000));
    reg.Type<Stamp>("Stamp")
        .Field("cutterType", &Stamp::cutterType)
        .Field("radius", &Stamp::radius, dd::FieldRange::Within(0, 100))
        .Field("size", &Stamp::size, dd::FieldRange::Within(0, 1000));
    reg.Type<RegionObstacleSpawner>("RegionObstacleSpawner")
        .Field("obstacleSets", &RegionObstacleSpawner::obstacleSets);
    // Above, not Within as elsewhere: dd::CutStroke changes nothing unless the radius exceeds 0.
    reg.Type<Cutter>("Cutter")
        .Field("radius", &Cutter::radius, dd::FieldRange::Above(0, 20))
        .Field("canMove", &Cutter::canMove)
        .Method("CanMove", &Cutter::CanMove);
    reg.Type<ToolRing>("ToolRing").Field("ring", &ToolRing::ring);
    reg.Type<DigHint>("DigHint");
    reg.Type<LevelManager>("LevelManager").Field("enviroment", &LevelManager::enviroment);
    reg.Type<EvirmentController>("EvirmentController")
        .Field("blocksPerLevel", &EvirmentController::blocksPerLevel,
               dd::FieldRange::Within(0, 1000));
}
