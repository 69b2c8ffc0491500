#include "terrain/rim_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "terrain/surface_builder.h"

namespace dd {
namespace {

// Bilinear density at a point of the region's local frame (grid point (x, y) sits at
// ((x - (W - 1) / 2) s, (y - (H - 1) / 2) s)); outside the map counts as empty.
float DensityAt(const DensityMap& map, float s, glm::vec2 p) {
    const float gx = p.x / s + float(map.width - 1) / 2.0f;
    const float gy = p.y / s + float(map.height - 1) / 2.0f;
    // Floor, not truncation: gx = -0.3 must give x0 = -1 and tx = 0.7, so that density fades out
    // across the map's edge.
    const int x0 = int(std::floor(gx)), y0 = int(std::floor(gy));
    const float tx = gx - float(x0), ty = gy - float(y0);
    auto at = [&](int x, int y) { return map.Contains(x, y) ? map(x, y) : 0.0f; };
    const float bottom = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    const float top = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    return bottom * (1 - ty) + top * ty;
}

// Unit normal to the left of a -> b, so (1, 0) gives (0, 1); points that nearly coincide give zero
// instead of a division by almost nothing.
glm::vec2 LeftNormal(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    return len > 1e-6f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0.0f);
}

}  // namespace

bool OnMapBorder(const DensityMap& map, float s, glm::vec2 p) {
    // With 11 points at spacing 1 the map ends at 5 and the outermost cell starts at 4; the limit
    // of 3.99 keeps rounding from losing points at exactly 4.
    const float halfW = float(map.width - 1) * s / 2.0f - s * 1.01f;
    const float halfH = float(map.height - 1) * s / 2.0f - s * 1.01f;
    return std::abs(p.x) >= halfW || std::abs(p.y) >= halfH;
}

bool AlongMapBorder(const DensityMap& map, float s, glm::vec2 a, glm::vec2 b) {
    const float halfW = float(map.width - 1) * s / 2.0f - s * 1.01f;
    const float halfH = float(map.height - 1) * s / 2.0f - s * 1.01f;
    const glm::vec2 d = glm::abs(b - a);
    const bool inRows = std::abs(a.y) >= halfH && std::abs(b.y) >= halfH;
    const bool inColumns = std::abs(a.x) >= halfW && std::abs(b.x) >= halfW;
    return (inRows && d.y <= d.x) || (inColumns && d.x <= d.y);
}

void WallTrianglesOffBorder(const std::vector<glm::vec3>& wallVertices,
                            const std::vector<int>& wallTriangles, const DensityMap& map,
                            float squareSize, std::vector<int>& kept) {
    kept.clear();
    for (std::size_t t = 0; t + 6 <= wallTriangles.size(); t += 6) {
        // Each quad has four vertices and six indices, so any of its indices leads back to it:
        // index 9 gives quad 2, vertices 8 to 11.
        const std::size_t quad = std::size_t(wallTriangles[t] / 4);
        const glm::vec2 a(wallVertices[4 * quad]), b(wallVertices[4 * quad + 1]);
        if (OnMapBorder(map, squareSize, a) && OnMapBorder(map, squareSize, b)) continue;
        kept.insert(kept.end(), wallTriangles.begin() + long(t),
                    wallTriangles.begin() + long(t) + 6);
    }
}

namespace {

struct RimPoint {
    glm::vec2 p;
    glm::vec4 colour;
};

// The part of polygon `in` with y on the `keep` side of `limit` (keep = +1: y <= limit).
std::vector<RimPoint> ClipY(const std::vector<RimPoint>& in, float limit, float keep) {
    std::vector<RimPoint> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const RimPoint& a = in[i];
        const RimPoint& b = in[(i + 1) % in.size()];
        const float da = (limit - a.p.y) * keep, db = (limit - b.p.y) * keep;
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            out.push_back({a.p + (b.p - a.p) * t, a.colour + (b.colour - a.colour) * t});
        }
    }
    return out;
}

// Appends polygon `poly` (in drawing order) as a fan, cut to |y| <= halfHeight when that is set.
void AddPolygon(std::vector<RimPoint> poly, float halfHeight, float depth, Mesh& out) {
    if (halfHeight > 0) poly = ClipY(ClipY(poly, halfHeight, 1), -halfHeight, -1);
    if (poly.size() < 3) return;
    const auto first = std::uint32_t(out.positions.size());
    for (const RimPoint& v : poly) {
        out.positions.emplace_back(v.p, depth);
        out.colours.push_back(v.colour);
    }
    for (std::uint32_t k = 1; k + 1 < poly.size(); ++k)
        out.indices.insert(out.indices.end(), {first, first + k, first + k + 1});
}

}  // namespace

void BuildRimMesh(const TerrainMesh& mesh, const DensityMap& map, float squareSize,
                  const RimStyle& style, Mesh& out) {
    out.Clear();
    const float s = squareSize;
    const float h = style.halfHeight;
    for (const std::vector<int>& outline : mesh.outlines) {
        const int n = int(outline.size()) - 1;  // the last index repeats the first
        if (n < 3) continue;
        std::vector<glm::vec2> p(n);
        for (int i = 0; i < n; ++i) p[i] = glm::vec2(mesh.vertices[outline[i]]);
        // Which side of the loop the sand lies on, from the map beside its longest edge.
        int longest = 0;
        for (int i = 1; i < n; ++i)
            if (glm::length(p[(i + 1) % n] - p[i]) > glm::length(p[(longest + 1) % n] - p[longest]))
                longest = i;
        const glm::vec2 mid = (p[longest] + p[(longest + 1) % n]) * 0.5f;
        const glm::vec2 left = LeftNormal(p[longest], p[(longest + 1) % n]);
        const float side =
            DensityAt(map, s, mid + left * s * 0.5f) >= DensityAt(map, s, mid - left * s * 0.5f)
                ? 1.0f
                : -1.0f;

        // Edge i runs from p[i] to p[i + 1]; this region draws the dug ones off the border whose
        // middle lies within halfHeight.
        std::vector<std::uint8_t> kept(n);
        for (int i = 0; i < n; ++i) {
            const glm::vec2 a = p[i], b = p[(i + 1) % n];
            kept[i] = !AlongMapBorder(map, s, a, b) && !(h > 0 && std::abs(a.y + b.y) * 0.5f > h);
        }
        std::vector<glm::vec2> inner(n);
        for (int i = 0; i < n; ++i) {
            const int before = (i + n - 1) % n;
            const glm::vec2 prev = p[before], here = p[i], next = p[(i + 1) % n];
            // Mitred between the kept edges only: the end of a run of rim stays square.
            const glm::vec2 in = kept[before] || !kept[i] ? LeftNormal(prev, here) : glm::vec2(0);
            const glm::vec2 out2 = kept[i] || !kept[before] ? LeftNormal(here, next) : glm::vec2(0);
            glm::vec2 normal = in + out2;
            const float len = glm::length(normal);
            normal = len > 1e-6f ? normal / len : LeftNormal(here, next);
            // Mitre, limited so sharp corners do not spike out of the sand.
            const glm::vec2 along = glm::length(out2) > 0 ? out2 : in;
            const float cosHalf = std::max(glm::dot(normal, along), 0.5f);
            inner[i] = here + normal * side * (style.width / cosHalf);
        }
        // One quad a -> b with its inner points, in the order that is clockwise as seen, lit by
        // how far the air beside it lies above the sand.
        auto quad = [&](glm::vec2 a, glm::vec2 b, glm::vec2 bi, glm::vec2 ai) {
            const float up = std::max(0.0f, -side * LeftNormal(a, b).y);
            const float t = std::clamp((up - 0.35f) / 0.5f, 0.0f, 1.0f);
            const glm::vec4 edge = style.shade + (style.lit - style.shade) * (t * t * (3 - 2 * t));
            const glm::vec4 clear(glm::vec3(edge), 0.0f);
            if (side > 0)
                AddPolygon({{a, edge}, {ai, clear}, {bi, clear}, {b, edge}}, h, style.depth, out);
            else
                AddPolygon({{a, edge}, {b, edge}, {bi, clear}, {ai, clear}}, h, style.depth, out);
        };
        const float reach = 4 * style.width;
        // On the row this region shares with its neighbour, where its half of the rim ends.
        auto onSharedRow = [&](glm::vec2 v) {
            return h > 0 && std::abs(std::abs(v.y) - h) < 1e-3f * s;
        };
        for (int i = 0; i < n; ++i) {
            if (!kept[i]) continue;
            const int j = (i + 1) % n;
            quad(p[i], p[j], inner[j], inner[i]);
            // Where the neighbouring region draws on, run straight on to the shared row and stop
            // exactly there, as the neighbour's rim does: a square end would leave a wedge.
            const glm::vec2 d = p[j] - p[i];
            const float dl = glm::length(d);
            if (dl < 1e-6f) continue;
            const glm::vec2 step = d / dl * reach;
            if (!kept[j] && onSharedRow(p[j])) quad(p[j], p[j] + step, inner[j] + step, inner[j]);
            const int before = (i + n - 1) % n;
            if (!kept[before] && onSharedRow(p[i]))
                quad(p[i] - step, p[i], inner[i], inner[i] - step);
        }
    }
    out.normals.assign(out.positions.size(), glm::vec3(0.0f, 0.0f, -1.0f));
    out.MarkChanged();
}

}  // namespace dd
