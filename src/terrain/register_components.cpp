#include "terrain/register_components.h"

#include "platform/scene_io/registry.h"
#include "terrain/digging.h"
#include "terrain/region_generator.h"

void RegisterTerrainComponents(dd::ComponentRegistry& reg) {
    reg.Enum<Stamp::CutterType>(
        {{"Circle", Stamp::CutterType::Circle}, {"Rectangle", Stamp::CutterType::Rectangle}});
    reg.Type<RegionGenerator>("RegionGenerator")
        .Field("scale", &RegionGenerator::scale)
        .Field("width", &RegionGenerator::width)
        .Field("height", &RegionGenerator::height)
        .Field("randomObstacle", &RegionGenerator::randomObstacle)
        .Field("obstacleSets", &RegionGenerator::obstacleSets)
        .Field("meshGenerator", &RegionGenerator::meshGenerator)
        .Method("GenerateMap", &RegionGenerator::GenerateMap)
        .Method("FillMap", &RegionGenerator::FillMap)
        .Method("CutStamps", &RegionGenerator::CutStamps);
    reg.Type<MeshGenerator>("MeshGenerator")
        .Field("walls", &MeshGenerator::walls)
        .Field("wallHeight", &MeshGenerator::wallHeight)
        .Field("wallCollider", &MeshGenerator::wallCollider)
        .Field("rim", &MeshGenerator::rim)
        .Field("rimWidth", &MeshGenerator::rimWidth);
    reg.Type<Stamp>("Stamp")
        .Field("cutterType", &Stamp::cutterType)
        .Field("radius", &Stamp::radius)
        .Field("size", &Stamp::size);
    reg.Type<RegionObstacleSpawner>("RegionObstacleSpawner")
        .Field("obstacleSets", &RegionObstacleSpawner::obstacleSets);
    reg.Type<Cutter>("Cutter")
        .Field("radius", &Cutter::radius)
        .Field("canMove", &Cutter::canMove)
        .Method("CanMove", &Cutter::CanMove);
    reg.Type<LevelManager>("LevelManager").Field("enviroment", &LevelManager::enviroment);
    reg.Type<EvirmentController>("EvirmentController")
        .Field("blocksPerLevel", &EvirmentController::blocksPerLevel);
}
