#pragma once
// What a terrain region does to its density map: placement, fill and the two cut shapes.
//
// A region is an unrotated, unscaled block of sand centred on its world position. Grid point
// (x, y) lies at world (position.x - offset.x + scale * x, position.y - offset.y + scale * y);
// depth (z) plays no part anywhere. Every cut only lowers values, so after the fill the outer ring
// of the map stays empty and the map is the cellwise minimum of the fill and of all cuts so far.
//
// None of these functions rebuilds the surface: the caller runs SurfaceBuilder::GenerateMesh after
// every fill and cut (also when a cut changed nothing), so that surface, walls and collider match
// the map before the next cut.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "terrain/density_map.h"

namespace dd {

// Where a region's grid sits in the world. Plain data; see PlaceRegion.
struct RegionPlacement {
    float scale = 1.0f;        // world units between neighbouring grid points (> 0)
    glm::vec2 offset{0.0f};    // half the grid's extent: grid point (0, 0) is at position - offset
    glm::vec2 position{0.0f};  // the region's world position (x, y)
};

// The placement of a width x height grid with the given spacing centred on `position`:
// offset = ((width - 1) * scale / 2, (height - 1) * scale / 2).
RegionPlacement PlaceRegion(int width, int height, float scale, glm::vec2 position);

// World position (x, y) of grid point (x, y).
glm::vec2 GridPointWorld(const RegionPlacement& region, int x, int y);

// The initial sand: 0 on the outer ring (x = 0, x = width - 1, y = 0, y = height - 1), 1 inside.
// A map of 2 or fewer points along an axis is all 0.
void FillMap(DensityMap& map);

// Circular cut at world `position` (z ignored) with `radius` in world units. Every point at
// distance d < radius from the centre gets min(value, d / radius): 0 at the centre rising to 1 at
// the rim, so on untouched sand the visible hole has radius 0.7 * radius. A radius of 0 or less
// changes nothing. Returns true when some value changed.
bool Cut(DensityMap& map, const RegionPlacement& region, glm::vec3 position, float radius);

// The circular cut swept from `from` to `to` (z ignored): every point at distance d < radius from
// the segment gets min(value, d / radius), so a fast stroke leaves one continuous tunnel. With
// from == to it is exactly the circular cut. Only the points near the segment are visited, never
// more than the map holds, however long the segment. Returns true when some value changed.
bool CutStroke(DensityMap& map, const RegionPlacement& region, glm::vec3 from, glm::vec3 to,
               float radius);

// Rectangular cut: every point inside or on the rectangle with world corners a, b, c, d (left-top,
// right-top, right-bottom, left-bottom, as Stamp gives them; z ignored) is set to 0. Returns true
// when some value changed.
bool Cut(DensityMap& map, const RegionPlacement& region, glm::vec3 a, glm::vec3 b, glm::vec3 c,
         glm::vec3 d);

// True when p lies inside or on the rectangle a, b, c, d (corners in order around it): the four
// triangles p makes with the sides add up to the rectangle's area, within a small relative
// tolerance that absorbs rounding (1e-4 of the area). Outside points give a larger sum.
bool RectangleContains(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 p);

// Unsigned area of triangle a, b, c (shoelace formula).
float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c);

// Unsigned area of the simple quadrilateral a, b, c, d (corners in order); |b - a| * |d - a| for a
// rectangle.
float RectangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);

}  // namespace dd
