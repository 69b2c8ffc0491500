#include "bot/dig_route.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace dd::bot {
namespace {
constexpr float kIsoLevel = 0.7f;
constexpr int kMaxSideStep = 2;  // cells sideways per cell down: about 27 degrees at the flattest
constexpr float kSteepBonus = 0.15f;  // the flattest slope costs this much more per unit length
constexpr float kComfort = 0.8f;  // beyond the required wall, extra sand that is still preferred
// A level of eleven 42 x 20 regions is some 170 x 900 cells; far beyond that the regions are
// scattered absurdly and a plan would take longer than any frame may.
constexpr double kMaxCells = 4e6;

struct Cell {
    int i = 0;
    int j = 0;
};

// The cell nearest to `p`, or the one in its column at or under / over it.
enum class Row { Nearest, AtOrBelow, AtOrAbove };
Cell CellOf(const SandGrid& g, glm::vec2 p, Row row = Row::Nearest) {
    glm::vec2 c = (p - g.origin) / g.cell;
    double i = std::round(c.x);
    double j = row == Row::AtOrBelow   ? std::floor(c.y + 1e-4f)
               : row == Row::AtOrAbove ? std::ceil(c.y - 1e-4f)
                                       : std::round(c.y);
    // Far off the grid (or not a number): a cell outside it, without an overflowing conversion.
    auto cell = [](double v) { return std::isfinite(v) && std::fabs(v) < 1e9 ? int(v) : -1; };
    return {cell(i), cell(j)};
}

// The empty, diggable cells reachable from `start` (none when it is sand or outside).
std::vector<uint8_t> Flood(const SandGrid& g, Cell start) {
    std::vector<uint8_t> mark(g.solid.size(), 0);
    auto open = [&](int i, int j) {
        return g.Contains(i, j) && g.inside[g.Index(i, j)] && !g.solid[g.Index(i, j)];
    };
    if (!open(start.i, start.j)) return mark;
    std::vector<Cell> stack{start};
    mark[g.Index(start.i, start.j)] = 1;
    while (!stack.empty()) {
        Cell c = stack.back();
        stack.pop_back();
        const Cell next[4] = {{c.i + 1, c.j}, {c.i - 1, c.j}, {c.i, c.j + 1}, {c.i, c.j - 1}};
        for (Cell n : next)
            if (open(n.i, n.j) && !mark[g.Index(n.i, n.j)]) {
                mark[g.Index(n.i, n.j)] = 1;
                stack.push_back(n);
            }
    }
    return mark;
}

// Drops points that lie on the line through their neighbours (within `tolerance`).
std::vector<glm::vec2> Simplify(const std::vector<glm::vec2>& pts, float tolerance) {
    if (pts.size() < 3) return pts;
    std::vector<glm::vec2> out{pts.front()};
    size_t anchor = 0;
    for (size_t k = 2; k < pts.size(); ++k) {
        glm::vec2 a = pts[anchor], b = pts[k];
        glm::vec2 ab = b - a;
        float len = glm::length(ab);
        bool straight = true;
        for (size_t m = anchor + 1; m < k && straight; ++m) {
            glm::vec2 ap = pts[m] - a;
            float off = len > 0 ? std::abs(ab.x * ap.y - ab.y * ap.x) / len : glm::length(ap);
            straight = off <= tolerance;
        }
        if (!straight) {
            out.push_back(pts[k - 1]);
            anchor = k - 1;
        }
    }
    out.push_back(pts.back());
    return out;
}
}  // namespace

// The nearest foreign cell of any other cell borders a cell that is not foreign (a step from it
// towards that cell would be nearer), so only those spread their distances.
std::vector<float> DistanceToForeign(const SandGrid& g, const std::vector<uint8_t>& foreign,
                                     float cap) {
    std::vector<float> dist(foreign.size(), cap);
    // No reach beyond the grid itself, whatever the tool's size.
    int reach = int(std::min(double(g.cols + g.rows), std::ceil(double(cap) / g.cell)));
    const int span = 2 * reach + 1;
    std::vector<float> offsetDistance(size_t(span) * size_t(span));
    for (int dj = -reach; dj <= reach; ++dj)
        for (int di = -reach; di <= reach; ++di)
            offsetDistance[size_t((dj + reach) * span + di + reach)] =
                g.cell * std::sqrt(float(di * di + dj * dj));
    auto isForeign = [&](int i, int j) { return !g.Contains(i, j) || foreign[g.Index(i, j)]; };
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.cols; ++i) {
            if (!foreign[g.Index(i, j)]) continue;
            float& own = dist[g.Index(i, j)];
            own = std::min(own, 0.0f);
            if (isForeign(i + 1, j) && isForeign(i - 1, j) && isForeign(i, j + 1) &&
                isForeign(i, j - 1))
                continue;
            for (int dj = -reach; dj <= reach; ++dj) {
                const int nj = j + dj;
                if (nj < 0 || nj >= g.rows) continue;
                const float* row = &offsetDistance[size_t((dj + reach) * span + reach)];
                for (int di = std::max(-reach, -i); di <= reach && i + di < g.cols; ++di) {
                    float& slot = dist[g.Index(i + di, nj)];
                    slot = std::min(slot, row[di]);
                }
            }
        }
    return dist;
}

SandGrid SampleSand(const std::vector<RegionView>& regions) {
    SandGrid g;
    if (regions.empty()) return g;
    g.cell = regions.front().scale;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const RegionView& r : regions) {
        lo = glm::min(lo, r.position - r.offset);
        hi = glm::max(hi, r.position + r.offset);
    }
    const double cols = std::round((double(hi.x) - lo.x) / g.cell) + 1;
    const double rows = std::round((double(hi.y) - lo.y) / g.cell) + 1;
    if (!(g.cell > 0) || !std::isfinite(cols) || !std::isfinite(rows) || cols * rows > kMaxCells)
        return SandGrid{};
    g.origin = lo;
    g.cols = int(cols);
    g.rows = int(rows);
    g.solid.assign(size_t(g.cols) * size_t(g.rows), 0);
    g.inside.assign(g.solid.size(), 0);
    for (const RegionView& r : regions) {
        if (!r.map) continue;
        glm::vec2 base = (r.position - r.offset - g.origin) / g.cell;
        int bi = int(std::lround(base.x)), bj = int(std::lround(base.y));  // inside the grid
        for (int x = 1; x + 1 < r.map->width; ++x)
            for (int y = 1; y + 1 < r.map->height; ++y) {
                int i = bi + x, j = bj + y;
                if (!g.Contains(i, j)) continue;
                int k = g.Index(i, j);
                g.inside[size_t(k)] = 1;
                if ((*r.map)(x, y) >= kIsoLevel) g.solid[size_t(k)] = 1;
            }
    }
    return g;
}

std::vector<Band> SeamBands(const std::vector<RegionView>& regions, float digReach,
                            float toolHole) {
    std::vector<Band> bands;
    for (const RegionView& r : regions) {
        if (!r.map) continue;
        float topRow = r.position.y + r.offset.y - r.scale;  // its highest row that holds sand
        float reached = r.position.y + digReach;             // the tool digs it from here down
        // One row more below the edge: the tool's height comes through the camera, so the edge
        // itself is not to be trusted to the last bit.
        if (topRow + toolHole > reached) bands.push_back({reached - r.scale, topRow + toolHole});
    }
    return bands;
}

std::vector<glm::vec2> StraightAtBands(const std::vector<glm::vec2>& path,
                                       const std::vector<Band>& bands) {
    std::vector<glm::vec2> out = path;
    for (const Band& band : bands) {
        for (size_t k = 0; k + 1 < out.size(); ++k) {
            glm::vec2 a = out[k], c = out[k + 1];
            if (c.y >= a.y || a.y <= band.lo || c.y >= band.hi) continue;  // not down into it
            size_t below = k + 1;  // the first point at or under the band
            while (below < out.size() && out[below].y > band.lo) ++below;
            if (below == out.size()) break;  // the path ends inside the band: nothing to cross
            glm::vec2 entry = a.y > band.hi ? a + (c - a) * ((a.y - band.hi) / (a.y - c.y)) : a;
            std::vector<glm::vec2> crossed(out.begin(), out.begin() + std::ptrdiff_t(k) + 1);
            if (entry != a) crossed.push_back(entry);
            crossed.push_back({entry.x, band.lo});
            crossed.insert(crossed.end(), out.begin() + std::ptrdiff_t(below), out.end());
            out = std::move(crossed);
            break;
        }
    }
    return out;
}

std::vector<glm::vec2> PlanRoute(const SandGrid& g, const RouteRequest& q) {
    // The sweep runs between the rows just inside the two points, so that the first and last
    // steps, which start and end at the points themselves, still go down.
    Cell from = CellOf(g, q.from, Row::AtOrBelow), to = CellOf(g, q.to, Row::AtOrAbove);
    if (!g.Contains(from.i, from.j) || !g.Contains(to.i, to.j) || to.j >= from.j) return {};

    auto caveAt = [&](glm::vec2 p, Cell sweepCell) {
        std::vector<uint8_t> cave = Flood(g, CellOf(g, p));
        std::vector<uint8_t> more = Flood(g, sweepCell);
        for (size_t k = 0; k < cave.size(); ++k) cave[k] |= more[k];
        return cave;
    };
    std::vector<uint8_t> own = caveAt(q.from, from), target = caveAt(q.to, to);
    std::vector<uint8_t> foreign(g.solid.size(), 0);
    for (size_t k = 0; k < foreign.size(); ++k)
        foreign[k] = !g.inside[k] || (!g.solid[k] && !own[k] && !target[k]);
    float needed = q.toolHole + q.wall;
    std::vector<float> dist = DistanceToForeign(g, foreign, needed + kComfort);

    auto allowed = [&](int i, int j) {
        int k = g.Index(i, j);
        if (!own[size_t(k)] && !target[size_t(k)] && dist[size_t(k)] < needed) return false;
        glm::vec2 p = g.Centre(i, j);
        for (const Disc& d : q.obstacles)
            if (glm::distance(p, d.centre) < d.radius + q.toolHole + 0.2f) return false;
        return true;
    };

    // Every step goes one row down, so the rows from `from` to `to` are the stages of a plain
    // shortest-path sweep.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    int rowsDown = from.j - to.j;
    std::vector<float> cost(size_t(rowsDown + 1) * size_t(g.cols), kInf);
    std::vector<int> parent(cost.size(), -1);
    auto at = [&](int step, int i) { return size_t(step) * size_t(g.cols) + size_t(i); };
    auto mustGoStraight = [&](float yFrom, float yTo) {
        return std::any_of(q.vertical.begin(), q.vertical.end(),
                           [&](const Band& b) { return yFrom > b.lo && yTo < b.hi; });
    };
    cost[at(0, from.i)] = 0;
    for (int step = 0; step < rowsDown; ++step) {
        int nj = from.j - step - 1;
        bool straight = mustGoStraight(g.Centre(0, nj + 1).y, g.Centre(0, nj).y);
        // The end steps join the points off the grid: one cell sideways at most keeps them steep.
        int side = step == 0 || step + 1 == rowsDown ? 1 : kMaxSideStep;
        for (int i = 0; i < g.cols; ++i) {
            float c = cost[at(step, i)];
            if (c == kInf) continue;
            for (int di = -side; di <= side; ++di) {
                if (straight && di != 0) continue;
                int ni = i + di;
                if (ni < 0 || ni >= g.cols) continue;
                bool isGoal = nj == to.j && ni == to.i;
                if (!isGoal && !allowed(ni, nj)) continue;
                float len = g.cell * std::sqrt(float(di * di + 1));
                float room = dist[size_t(g.Index(ni, nj))];
                float tight = std::max(0.0f, needed + kComfort - room);
                float steep = std::abs(di) == kMaxSideStep ? kSteepBonus : 0.0f;
                float nc = c + len * (1 + tight + steep);
                if (nc < cost[at(step + 1, ni)]) {
                    cost[at(step + 1, ni)] = nc;
                    parent[at(step + 1, ni)] = i;
                }
            }
        }
    }
    if (cost[at(rowsDown, to.i)] == kInf) return {};

    std::vector<glm::vec2> pts(size_t(rowsDown + 1));
    int i = to.i;
    for (int step = rowsDown; step >= 0; --step) {
        pts[size_t(step)] = g.Centre(i, from.j - step);
        i = parent[at(step, i)];
    }
    pts.front() = q.from;
    pts.back() = q.to;
    return Simplify(pts, 0.05f);
}

}  // namespace dd::bot
