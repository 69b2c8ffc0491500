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

// The clean as one pass: each point the distance filter keeps goes straight on to the
// straight-through filter (a stack). Only points within reach of the first one wait, since the
// closing edge may still drop them; if a later point is kept they are replayed in order, so the
// result is that of the two filters run one after the other. The pass can start from a trace's
// stack and stop once it is back in step with the trace.
class CleanPass {
public:
    CleanPass(std::span<const glm::vec2> path, float minDistance, CleanTrace& trace,
              CleanReport& report)
        : path_(path), minSq_(minDistance * minDistance), t_(trace), r_(report) {
        t_.stack.clear();
        t_.from.clear();
        t_.finite = true;
        t_.stack.reserve(path.size());
        t_.from.reserve(path.size());
    }

    // Carries on as if the path's points up to old.from[keep - 1] had been fed: they left
    // `old.stack[0 .. keep)`, the last of them kept at its own turn.
    void ResumeFrom(const CleanTrace& old, size_t keep) {
        t_.stack.assign(old.stack.begin(), old.stack.begin() + std::ptrdiff_t(keep));
        t_.from.assign(old.from.begin(), old.from.begin() + std::ptrdiff_t(keep));
        first_ = t_.stack.front();
        last_ = t_.stack.back();
        any_ = true;
    }

    // Point i, in order; true when it went onto the stack at its own turn.
    bool Feed(size_t i) {
        const glm::vec2 p = path_[i];
        if (!IsFinite(p)) {
            ++r_.nonFinite;
            t_.finite = false;
            return false;
        }
        if (any_ && DistSq(last_, p) <= minSq_) {
            ++r_.tooClose;
            return false;
        }
        last_ = p;
        if (!any_) {
            any_ = true;
            first_ = p;
            Keep(p, uint32_t(i));
            return true;
        }
        if (DistSq(p, first_) <= minSq_) {  // the closing edge would be too short
            if (waitingFrom_ == kNone) waitingFrom_ = i;
            ++waiting_;
            return false;
        }
        if (waitingFrom_ != kNone) {  // not the end after all: replay the waiting points
            glm::vec2 replayLast = path_[waitingFrom_];
            Keep(replayLast, uint32_t(waitingFrom_) | CleanTrace::kLate);
            for (size_t k = waitingFrom_ + 1; k < i; ++k) {
                const glm::vec2 q = path_[k];
                if (!IsFinite(q) || DistSq(replayLast, q) <= minSq_) continue;
                replayLast = q;
                Keep(q, uint32_t(k) | CleanTrace::kLate);
            }
            waitingFrom_ = kNone;
            waiting_ = 0;
        }
        Keep(p, uint32_t(i));
        return true;
    }

    // The rest comes from `old`, whose entries from `at` on it shares, `shift` places on.
    void TakeRest(const CleanTrace& old, size_t at, uint32_t shift, int oldWaiting) {
        t_.stack.insert(t_.stack.end(), old.stack.begin() + std::ptrdiff_t(at), old.stack.end());
        for (size_t k = at; k < old.from.size(); ++k) t_.from.push_back(old.from[k] + shift);
        waiting_ = oldWaiting;
        waitingFrom_ = kNone;
    }

    // The closing edge, the wrap-around and the area check; `out` gets the loop.
    CleanedLoop Finish(std::vector<glm::vec2>& out) {
        r_.tooClose += waiting_;  // dropped by the closing edge
        t_.waiting = waiting_;
        const std::vector<glm::vec2>& stack = t_.stack;
        // The wrap-around: the last and first points have each other as neighbours.
        size_t start = 0, end = stack.size();
        for (bool changed = true; changed && end - start >= 3;) {
            changed = true;
            if (IsStraightThrough(stack[end - 2], stack[end - 1], stack[start])) {
                --end;
            } else if (IsStraightThrough(stack[end - 1], stack[start], stack[start + 1])) {
                ++start;
            } else {
                changed = false;
            }
            if (changed) ++r_.straight;
        }
        out.assign(stack.begin() + std::ptrdiff_t(start), stack.begin() + std::ptrdiff_t(end));
        if (out.size() < 3) {
            out.clear();
            return {};
        }
        const CleanedLoop shape = AreaAndBounds(out);
        if (std::fabs(shape.area) < double(minSq_)) {
            r_.flat = true;
            out.clear();
            return {};
        }
        return shape;
    }

private:
    static constexpr size_t kNone = size_t(-1);

    void Keep(glm::vec2 p, uint32_t from) {
        // Dropping a straight-through point only lengthens the edge, so distances stay valid.
        while (t_.stack.size() >= 2 &&
               IsStraightThrough(t_.stack[t_.stack.size() - 2], t_.stack.back(), p)) {
            t_.stack.pop_back();
            t_.from.pop_back();
            ++r_.straight;
        }
        t_.stack.push_back(p);
        t_.from.push_back(from);
    }

    std::span<const glm::vec2> path_;
    float minSq_;
    CleanTrace& t_;
    CleanReport& r_;
    glm::vec2 first_{}, last_{};
    bool any_ = false;
    size_t waitingFrom_ = kNone;  // input index of the first point waiting
    int waiting_ = 0;
};

// The first entry of `from` whose index (late or not) is at least `index`.
size_t FirstFrom(const std::vector<uint32_t>& from, uint32_t index) {
    return size_t(
        std::partition_point(from.begin(), from.end(),
                             [&](uint32_t f) { return (f & ~CleanTrace::kLate) < index; }) -
        from.begin());
}

}  // namespace

std::vector<glm::vec2> CleanLoop(std::span<const glm::vec2> path, float minDistance,
                                 CleanReport* report) {
    std::vector<glm::vec2> out;
    CleanTrace trace;
    CleanInto(path, minDistance, out, trace, report);
    return out;
}

CleanedLoop CleanInto(std::span<const glm::vec2> path, float minDistance,
                      std::vector<glm::vec2>& out, CleanTrace& trace, CleanReport* report) {
    CleanReport local;
    CleanPass pass(path, minDistance, trace, report ? *report : local);
    for (size_t i = 0; i < path.size(); ++i) pass.Feed(i);
    return pass.Finish(out);
}

// The pass is a function of its state, and its state after a point that went onto the stack at
// its own turn and stayed is just the stack up to it. So: resume after the last such point of
// the unchanged start, and once a point of the unchanged end is such a point of the old trace
// too, with the same point under it, the rest is the old trace's.
CleanedLoop CleanAgain(std::span<const glm::vec2> path, std::span<const glm::vec2> oldPath,
                       const CleanTrace& old, float minDistance, std::vector<glm::vec2>& out,
                       CleanTrace& trace, CleanReport* report) {
    CleanReport local;
    CleanReport& r = report ? *report : local;
    const size_t n = path.size(), m = oldPath.size();
    size_t head = 0;
    while (head < n && head < m && SamePoint(path[head], oldPath[head])) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head &&
           SamePoint(path[n - 1 - tail], oldPath[m - 1 - tail])) {
        ++tail;
    }
    // Resume after the last point of the shared start kept at its own turn.
    size_t keep = FirstFrom(old.from, uint32_t(head));
    while (keep > 0 && (old.from[keep - 1] & CleanTrace::kLate)) --keep;
    if (!old.finite || keep == 0 || n > CleanTrace::kLate || &old == &trace) {
        return CleanInto(path, minDistance, out, trace, report);
    }
    CleanPass pass(path, minDistance, trace, r);
    pass.ResumeFrom(old, keep);
    const uint32_t shift = uint32_t(n - m);  // wraps when shorter; added back the same way
    for (size_t i = old.from[keep - 1] + 1; i < n; ++i) {
        if (!pass.Feed(i) || i < n - tail) continue;
        const uint32_t oldIndex = uint32_t(i) - shift;
        const size_t u = FirstFrom(old.from, oldIndex);
        if (u == 0 || u == old.from.size() || old.from[u] != oldIndex) continue;  // or late
        const size_t size = trace.stack.size();
        if (size < 2 || !SamePoint(trace.stack[size - 2], old.stack[u - 1])) continue;
        pass.TakeRest(old, u + 1, shift, old.waiting);
        break;
    }
    return pass.Finish(out);
}

CleanedLoop AreaAndBounds(std::span<const glm::vec2> loop) {
    CleanedLoop shape;
    if (loop.empty()) return shape;
    double twice = 0.0;
    float loX = loop[0].x, loY = loop[0].y, hiX = loX, hiY = loY;
    glm::vec2 a = loop.back();  // each edge a -> b, the closing one first
    for (const glm::vec2 b : loop) {
        twice += double(a.x) * b.y - double(b.x) * a.y;
        loX = std::min(loX, b.x), loY = std::min(loY, b.y);
        hiX = std::max(hiX, b.x), hiY = std::max(hiY, b.y);
        a = b;
    }
    shape.area = 0.5 * twice;
    shape.bounds = {{loX, loY}, {hiX, hiY}};
    return shape;
}

double SignedArea(std::span<const glm::vec2> loop) {
    return AreaAndBounds(loop).area;
}

Bounds BoundsOf(std::span<const glm::vec2> points) {
    return AreaAndBounds(points).bounds;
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
