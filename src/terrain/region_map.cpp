#include "terrain/region_map.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace dd {

namespace {

// Columns [first, last] of grid points that a circle of radius r around local point c may reach
// along one axis. The slack of two grid steps (plus a relative term for huge coordinates) keeps
// every skipped point at a float distance of at least r, so skipping them changes no result.
struct IndexRange {
    int first;
    int last;
};

IndexRange ReachAlong(float c, float r, float scale, int count, float extent) {
    const IndexRange all{0, count - 1};
    if (!(scale > 0.0f) || !std::isfinite(c) || !std::isfinite(r) || !std::isfinite(scale)) {
        return all;
    }
    const double slack = 2.0 * scale + 1e-5 * (std::fabs(c) + r + extent);
    const double lo = std::floor((double(c) - r - slack) / scale);
    const double hi = std::ceil((double(c) + r + slack) / scale);
    return {int(std::clamp(lo, 0.0, double(count))), int(std::clamp(hi, -1.0, double(count - 1)))};
}

}  // namespace

RegionPlacement PlaceRegion(int width, int height, float scale, glm::vec2 position) {
    RegionPlacement region;
    region.scale = scale;
    // float(width) - 1, not float(width - 1): no int overflow at the ends of the range.
    region.offset =
        glm::vec2((float(width) - 1) * scale / 2.0f, (float(height) - 1) * scale / 2.0f);
    region.position = position;
    return region;
}

glm::vec2 GridPointWorld(const RegionPlacement& region, int x, int y) {
    return glm::vec2(region.position.x - region.offset.x + region.scale * float(x),
                     region.position.y - region.offset.y + region.scale * float(y));
}

void FillMap(DensityMap& map) {
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            const bool ring = x == 0 || x == map.width - 1 || y == 0 || y == map.height - 1;
            map(x, y) = ring ? 0.0f : 1.0f;
        }
    }
}

bool Cut(DensityMap& map, const RegionPlacement& region, glm::vec3 position, float radius) {
    return CutStroke(map, region, position, position, radius);
}

bool CutStroke(DensityMap& map, const RegionPlacement& region, glm::vec3 from, glm::vec3 to,
               float radius) {
    if (!(radius > 0.0f) || map.values.empty()) return false;  // no distance is below it
    auto local = [&](glm::vec3 w) {
        return glm::vec2(w.x - region.position.x + region.offset.x,
                         w.y - region.position.y + region.offset.y);
    };
    const glm::vec2 a = local(from);
    const glm::vec2 ab = local(to) - a;
    const float abLength2 = ab.x * ab.x + ab.y * ab.y;
    const float extent = (float(map.width) + float(map.height)) * std::fabs(region.scale);
    // The box round the segment, as a circle round its middle reaching both ends.
    const glm::vec2 mid = a + ab * 0.5f;
    const glm::vec2 half = glm::abs(ab) * 0.5f;
    const IndexRange xs = ReachAlong(mid.x, radius + half.x, region.scale, map.width, extent);
    const IndexRange ys = ReachAlong(mid.y, radius + half.y, region.scale, map.height, extent);
    bool changed = false;
    for (int x = xs.first; x <= xs.last; ++x) {
        for (int y = ys.first; y <= ys.last; ++y) {
            const glm::vec2 q(region.scale * float(x), region.scale * float(y));
            float t = 0.0f;
            if (abLength2 > 0.0f)
                t = std::clamp(((q.x - a.x) * ab.x + (q.y - a.y) * ab.y) / abLength2, 0.0f, 1.0f);
            const float dx = q.x - (a.x + ab.x * t);
            const float dy = q.y - (a.y + ab.y * t);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < radius) {
                const float v = d / radius;
                float& value = map(x, y);
                if (v < value) {
                    value = v;
                    changed = true;
                }
            }
        }
    }
    return changed;
}

bool Cut(DensityMap& map, const RegionPlacement& region, glm::vec3 a, glm::vec3 b, glm::vec3 c,
         glm::vec3 d) {
    const glm::vec2 a2(a), b2(b), c2(c), d2(d);
    bool changed = false;
    for (int x = 0; x < map.width; ++x) {
        for (int y = 0; y < map.height; ++y) {
            if (!RectangleContains(a2, b2, c2, d2, GridPointWorld(region, x, y))) continue;
            float& value = map(x, y);
            changed = changed || value != 0.0f;
            value = 0.0f;
        }
    }
    return changed;
}

bool RectangleContains(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 p) {
    const float sum = TriangleArea(a, p, d) + TriangleArea(d, p, c) + TriangleArea(c, p, b) +
                      TriangleArea(p, b, a);
    const float area = RectangleArea(a, b, c, d);
    return sum <= area + 1e-4f * area;
}

float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
}

float RectangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    // Half the cross product of the diagonals: exact for any simple quadrilateral and, working on
    // differences, as precise far from the origin as near it.
    const glm::vec2 ac = c - a;
    const glm::vec2 bd = d - b;
    return std::fabs(ac.x * bd.y - ac.y * bd.x) / 2.0f;
}

}  // namespace dd
