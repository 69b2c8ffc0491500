#include "platform/physics/chain_paths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace dd::chain {
namespace {

// The same float expression Box2D's b2DistanceSquared uses, so our check matches its assert.
float DistSq(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 c = a - b;
    return c.x * c.x + c.y * c.y;
}

bool IsFinite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// True when b lies strictly inside segment a-c, off the line by no more than float rounding of
// coordinates this large (a few units in the last place). Such a point adds an edge, no shape.
bool IsStraightThrough(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const double acx = double(c.x) - a.x, acy = double(c.y) - a.y;
    const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
    const double cross = acx * aby - acy * abx;
    const double size = std::max({1.0, std::fabs(double(b.x)), std::fabs(double(b.y))});
    const double tolerance = 4e-7 * size;  // b's distance from the line a-c, in units
    if (cross * cross > tolerance * tolerance * (acx * acx + acy * acy)) return false;
    const double cbx = double(c.x) - b.x, cby = double(c.y) - b.y;
    return abx * acx + aby * acy > 0.0 && cbx * acx + cby * acy > 0.0;
}

}  // namespace

std::vector<glm::vec2> CleanLoop(std::span<const glm::vec2> path, float minDistance,
                                 CleanReport* report) {
    CleanReport local;
    CleanReport& r = report ? *report : local;
    const float minSq = minDistance * minDistance;

    std::vector<glm::vec2> pts;
    pts.reserve(path.size());
    for (glm::vec2 p : path) {
        if (!IsFinite(p)) {
            ++r.nonFinite;
        } else if (!pts.empty() && DistSq(pts.back(), p) <= minSq) {
            ++r.tooClose;
        } else {
            pts.push_back(p);
        }
    }
    // The closing edge runs from the last point back to the first.
    while (pts.size() > 1 && DistSq(pts.back(), pts.front()) <= minSq) {
        pts.pop_back();
        ++r.tooClose;
    }

    // Dropping a straight-through point only lengthens the edge, so distances stay valid.
    std::vector<glm::vec2> out;
    out.reserve(pts.size());
    for (glm::vec2 p : pts) {
        while (out.size() >= 2 && IsStraightThrough(out[out.size() - 2], out.back(), p)) {
            out.pop_back();
            ++r.straight;
        }
        out.push_back(p);
    }
    size_t first = 0;  // the wrap-around: the last and first points have each other as neighbours
    for (bool changed = true; changed && out.size() - first >= 3;) {
        changed = false;
        const size_t n = out.size();
        if (IsStraightThrough(out[n - 2], out[n - 1], out[first])) {
            out.pop_back();
            changed = true;
        } else if (IsStraightThrough(out[n - 1], out[first], out[first + 1])) {
            ++first;
            changed = true;
        }
        if (changed) ++r.straight;
    }
    out.erase(out.begin(), out.begin() + std::ptrdiff_t(first));

    if (out.size() < 3) return {};
    if (std::fabs(SignedArea(out)) < double(minSq)) {
        r.flat = true;
        return {};
    }
    return out;
}

double SignedArea(std::span<const glm::vec2> loop) {
    double twice = 0.0;
    for (size_t i = 0, n = loop.size(), j = n - 1; i < n; j = i++) {
        const glm::vec2 a = loop[j], b = loop[i];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return 0.5 * twice;
}

Bounds BoundsOf(std::span<const glm::vec2> points) {
    Bounds b{points[0], points[0]};
    for (glm::vec2 p : points) {
        b.lo = glm::vec2(std::min(b.lo.x, p.x), std::min(b.lo.y, p.y));
        b.hi = glm::vec2(std::max(b.hi.x, p.x), std::max(b.hi.y, p.y));
    }
    return b;
}

bool CrossingParity(glm::vec2 p, std::span<const glm::vec2> points, bool closed) {
    bool odd = false;
    for (size_t i = 1; i < points.size(); ++i) odd ^= RayCrosses(p, points[i - 1], points[i]);
    if (closed && points.size() > 1) odd ^= RayCrosses(p, points.back(), points.front());
    return odd;
}

bool PointInLoop(glm::vec2 p, std::span<const glm::vec2> loop) {
    return CrossingParity(p, loop, true);
}

std::array<glm::vec2, 3> NestingSamples(std::span<const glm::vec2> loop) {
    const size_t n = loop.size();
    return {loop[0], loop[n / 3], loop[2 * n / 3]};
}

bool OddByVotes(std::array<bool, 3> sampleOdd) {
    return int(sampleOdd[0]) + int(sampleOdd[1]) + int(sampleOdd[2]) >= 2;
}

std::vector<bool> OddNesting(std::span<const std::span<const glm::vec2>> loops) {
    std::vector<Bounds> bounds;
    bounds.reserve(loops.size());
    for (const auto& loop : loops) bounds.push_back(BoundsOf(loop));

    std::vector<bool> odd(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        std::array<bool, 3> sampleOdd{};
        const std::array<glm::vec2, 3> samples = NestingSamples(loops[i]);
        for (size_t s = 0; s < samples.size(); ++s) {
            for (size_t j = 0; j < loops.size(); ++j) {
                if (j != i && bounds[j].Contains(samples[s])) {
                    sampleOdd[s] ^= PointInLoop(samples[s], loops[j]);
                }
            }
        }
        odd[i] = OddByVotes(sampleOdd);
    }
    return odd;
}

void OrientForEvenOdd(std::vector<std::vector<glm::vec2>>& loops) {
    const std::vector<std::span<const glm::vec2>> views(loops.begin(), loops.end());
    const std::vector<bool> odd = OddNesting(views);
    for (size_t i = 0; i < loops.size(); ++i) {
        const bool ccw = SignedArea(loops[i]) > 0.0;
        if (ccw == odd[i]) std::reverse(loops[i].begin(), loops[i].end());
    }
}

}  // namespace dd::chain
