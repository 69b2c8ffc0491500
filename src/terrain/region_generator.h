#pragma once
// A terrain region: a block of diggable sand owning its density map. At start it fills the map,
// may drop one obstacle set into itself, applies the stamps beneath it, and from then on takes
// circular cuts from the digging tool. Every change rebuilds the surface through the region's
// MeshGenerator.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/scene_io/prefab.h"
#include "terrain/density_map.h"
#include "terrain/mesh_generator.h"

class RegionGenerator : public dd::Component {
public:
    float scale = 1;  // world units between grid points
    int width = 0;    // grid points along x
    int height = 0;   // grid points along y
    bool randomObstacle = false;
    std::vector<std::shared_ptr<dd::Prefab>> obstacleSets;
    dd::DensityMap map;
    dd::Ref<MeshGenerator> meshGenerator;
    glm::vec2 offset{0, 0};  // half the grid's extent, set at creation

    void Awake() override;
    void Start() override;

    void GenerateMap();
    void FillMap();
    void SpawnObstacles();
    void CutStamps();
    // World-space circle; z is ignored.
    void Cut(glm::vec3 position, float radius);
    // The circle swept from `from` to `to`, world space; z is ignored.
    void CutStroke(glm::vec3 from, glm::vec3 to, float radius);
    // The stroke's cut from `from` to `to` with this radius reaches this region's grid (only
    // heights count: regions span the level's width).
    bool Reaches(glm::vec3 from, glm::vec3 to, float radius) const;
    // World-space corners left-top, right-top, right-bottom, left-bottom; z is ignored.
    void Cut(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);

    static bool RectangleContains(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 p);
    static float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c);
    static float RectangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);

private:
    void Rebuild();
};

// Marks a cut made once when the region above it starts.
class Stamp : public dd::Component {
public:
    enum class CutterType { Circle = 0, Rectangle = 1 };
    CutterType cutterType = CutterType::Circle;
    float radius = 1;
    glm::vec2 size{1, 1};

    glm::vec3 leftTop() const;
    glm::vec3 rightTop() const;
    glm::vec3 rightBottom() const;
    glm::vec3 leftBottom() const;

    void CutStamp(RegionGenerator& myRegion);
};

// Holds a list of obstacle set templates; no behaviour of its own.
class RegionObstacleSpawner : public dd::Component {
public:
    std::vector<std::shared_ptr<dd::Prefab>> obstacleSets;
};
