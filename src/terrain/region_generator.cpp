/*
 * Holds one region's density map and carves it, handing the map to the mesh generator after each
 * change. Awake computes the offset that the cuts and Reaches rely on; Start then fills the map,
 * spawns obstacles and applies the stamps. A Stamp supplies only a shape and its pose, and calls
 * back into the region to cut.
 */
#include "terrain/region_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/scene_io/prefab.h"
#include "platform/scene_io/resources.h"
#include "terrain/current_level.h"
#include "terrain/region_map.h"
#include "terrain/stamp_corners.h"

namespace {
// Read anew for each cut, so a region that has moved is cut where it now stands; z is dropped.
dd::RegionPlacement Placement(const RegionGenerator& r) {
    dd::RegionPlacement p;
    p.scale = r.scale;
    p.offset = r.offset;
    p.position = glm::vec2(r.transform().position());
    return p;
}
}  // namespace

void RegionGenerator::Awake() {
    offset = dd::PlaceRegion(width, height, scale, {}).offset;
    meshGenerator = GetComponent<MeshGenerator>();
    if (randomObstacle) obstacleSets = dd::Resources::LoadAll<dd::Prefab>("Prebuilds");
}

// The order matters: GenerateMap replaces the map and would wipe out earlier cuts, and CutStamps
// must also find stamps that came in with the obstacles, which are spawned under this region.
void RegionGenerator::Start() {
    GenerateMap();
    if (randomObstacle) SpawnObstacles();
    CutStamps();
}

void RegionGenerator::GenerateMap() {
    map = dd::DensityMap(std::max(width, 0), std::max(height, 0));
    FillMap();
    Rebuild();
}

void RegionGenerator::FillMap() {
    dd::FillMap(map);
}

void RegionGenerator::SpawnObstacles() {
    if (obstacleSets.empty()) return;  // nothing to place: the region stays plain sand
    // Level plus the region's height, wrapped to int the way two's complement adds: no overflow
    // for far-off regions or huge level numbers.
    const double y = std::trunc(double(transform().position().y));
    // Heights of 1e15 and beyond, and NaN, count as 0, because casting a value int64_t cannot hold
    // is undefined.
    const int64_t height = std::fabs(y) < 1e15 ? int64_t(y) : 0;
    // Level 3 at height -12.7 gives 3 - 12 = -9, so the same level and whole height repeat the
    // same seed.
    const int seed = int(uint32_t(int64_t(CurrentLevelNumber()) + height));
    dd::Random::InitState(seed);
    int index = dd::Random::Range(0, int(obstacleSets.size()));
    if (!obstacleSets[size_t(index)]) return;
    dd::Instantiate(*obstacleSets[size_t(index)], &transform(), transform().position(),
                    glm::quat(1, 0, 0, 0));
}

void RegionGenerator::CutStamps() {
    for (Stamp* s : gameObject().GetComponentsInChildren<Stamp>(false)) s->CutStamp(*this);
}

void RegionGenerator::Cut(glm::vec3 position, float radius) {
    dd::Cut(map, Placement(*this), position, radius);
    Rebuild();
}

void RegionGenerator::CutStroke(glm::vec3 from, glm::vec3 to, float radius) {
    dd::CutStroke(map, Placement(*this), from, to, radius);
    Rebuild();
}

// Tests height only, taking offset.y as half the region's height. With the region at 0, offset.y 5
// and radius 1, a level stroke at 5.5 reaches it (4.5 < 5) and one at 6 does not.
bool RegionGenerator::Reaches(glm::vec3 from, glm::vec3 to, float radius) const {
    const float y = transform().position().y;
    return std::min(from.y, to.y) - radius < y + offset.y &&
           std::max(from.y, to.y) + radius > y - offset.y;
}

void RegionGenerator::Cut(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    dd::Cut(map, Placement(*this), a, b, c, d);
    Rebuild();
}

bool RegionGenerator::RectangleContains(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d,
                                        glm::vec2 p) {
    return dd::RectangleContains(a, b, c, d, p);
}
float RegionGenerator::TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return dd::TriangleArea(a, b, c);
}
float RegionGenerator::RectangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    return dd::RectangleArea(a, b, c, d);
}

void RegionGenerator::Rebuild() {
    // Without a mesh generator the map keeps its cuts, but no mesh is built from it.
    if (MeshGenerator* m = meshGenerator.get()) m->GenerateMesh(map, scale);
}

// ---------------------------------------------------------------- Stamp

namespace {
// Uses the current position and axes, so a turned stamp gives a turned rectangle.
dd::StampCorners Corners(const Stamp& s) {
    const dd::Transform& t = s.transform();
    return dd::ComputeStampCorners(t.position(), t.right(), t.up(), s.size);
}
}  // namespace

glm::vec3 Stamp::leftTop() const {
    return Corners(*this).leftTop;
}
glm::vec3 Stamp::rightTop() const {
    return Corners(*this).rightTop;
}
glm::vec3 Stamp::rightBottom() const {
    return Corners(*this).rightBottom;
}
glm::vec3 Stamp::leftBottom() const {
    return Corners(*this).leftBottom;
}

void Stamp::CutStamp(RegionGenerator& myRegion) {
    if (cutterType == CutterType::Circle) {
        myRegion.Cut(transform().position(), radius);
        return;
    }
    // Computed once for all four corners, where each accessor would work out the whole set again.
    dd::StampCorners c = Corners(*this);
    myRegion.Cut(c.leftTop, c.rightTop, c.rightBottom, c.leftBottom);
}
