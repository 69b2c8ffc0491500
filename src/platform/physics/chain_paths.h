#pragma once
// Internal to the physics room: the geometry that turns caller paths into Box2D chains.
// Pure functions, no Box2D, so tests can check them point by point.
//
//   CleanLoop        drop non-finite, repeated, too-close and straight-through points
//   OrientForEvenOdd wind each loop so its colliding (right-hand) side faces empty space
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace dd::chain {

// Bit for bit, so a NaN equals itself.
inline bool SamePoint(glm::vec2 a, glm::vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct CleanReport {
    int nonFinite = 0;  // NaN or infinite points dropped
    int tooClose = 0;   // points within the minimum distance of the kept one before them
    int straight = 0;   // points lying on the line between their neighbours
    bool flat = false;  // the rest enclosed less area than a square of minDistance: dropped
};

// Cleans one closed path (no closing repeat needed; one is dropped if given). In the result no
// two cyclic neighbours are within `minDistance` (compared as squared float distances, the way
// Box2D checks them) and no point lies on the line between its neighbours (to within float
// rounding: 4e-7 of the coordinates' size). A result of fewer than 3 points (returned
// empty) means the path encloses no usable area and must be skipped.
std::vector<glm::vec2> CleanLoop(std::span<const glm::vec2> path, float minDistance,
                                 CleanReport* report = nullptr);

struct Bounds {
    glm::vec2 lo{0.0f, 0.0f}, hi{0.0f, 0.0f};
    bool Contains(glm::vec2 p) const {
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

struct CleanedLoop {
    double area = 0.0;  // signed, as SignedArea
    Bounds bounds;
};

// What a clean keeps of its path, so that the path's next version is cleaned only from where
// the two differ (a cut changes a few points of a long outline).
struct CleanTrace {
    static constexpr uint32_t kLate = 1u << 31;  // kept only after waiting on the closing edge
    std::vector<glm::vec2> stack;  // the points kept, before the wrap-around is settled
    std::vector<uint32_t> from;    // each one's index in the path, | kLate when kept late
    int waiting = 0;               // points at the end dropped by the closing edge
    bool finite = true;            // the path held no NaN or infinite point
};

// CleanLoop into `out` (its capacity reused), with the result's area and bounds (zero when the
// path is skipped and `out` left empty), leaving the path's trace in `trace`.
CleanedLoop CleanInto(std::span<const glm::vec2> path, float minDistance,
                      std::vector<glm::vec2>& out, CleanTrace& trace,
                      CleanReport* report = nullptr);

// The same for a new version of `oldPath`, whose clean left `old`: exactly CleanInto's result
// and trace, at the cost of the stretch between the two paths' common start and end.
// The report's counts cover only that stretch. `trace` must not be `old`.
CleanedLoop CleanAgain(std::span<const glm::vec2> path, std::span<const glm::vec2> oldPath,
                       const CleanTrace& old, float minDistance, std::vector<glm::vec2>& out,
                       CleanTrace& trace, CleanReport* report = nullptr);

// Signed area, > 0 for counter-clockwise in an x-right, y-up frame.
double SignedArea(std::span<const glm::vec2> loop);
Bounds BoundsOf(std::span<const glm::vec2> points);          // points must not be empty
CleanedLoop AreaAndBounds(std::span<const glm::vec2> loop);  // both in one pass

// Does a ray from p towards +x cross the edge a-b? The same whichever way the edge runs.
inline bool RayCrosses(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    if ((a.y > p.y) == (b.y > p.y)) return false;
    if (b.y < a.y) std::swap(a, b);  // one rounding for the edge, whichever way it runs
    const double x = double(a.x) + (double(b.x) - a.x) * (double(p.y) - a.y) / (double(b.y) - a.y);
    return double(p.x) < x;
}

// Parity of the edges of `points` (a polyline; `closed` adds the edge back to the start) that a
// ray from p towards +x crosses. Each edge decides alone, the same whichever way it runs, so
// the parities of runs of a loop add up (exclusive or) to the loop's own.
bool CrossingParity(glm::vec2 p, std::span<const glm::vec2> points, bool closed);

// Even-odd (crossing number) test; a point exactly on an edge may go either way.
bool PointInLoop(glm::vec2 p, std::span<const glm::vec2> loop);

// The three spread vertices whose votes decide a loop's nesting, in case one sits right on
// another loop's edge.
std::array<glm::vec2, 3> NestingSamples(std::span<const glm::vec2> loop);
bool OddByVotes(std::array<bool, 3> sampleOdd);

// For each loop: is it nested in an odd number of the others (so it bounds a hole)?
std::vector<bool> OddNesting(std::span<const std::span<const glm::vec2>> loops);

// Reads the loops as one solid under even-odd fill and winds loop i counter-clockwise when it
// is nested in an even number of the others (its outside is empty) and clockwise otherwise (it
// bounds a hole). Box2D chains collide on the right of their direction of travel, which is then
// always the empty side. Loops must not cross each other.
void OrientForEvenOdd(std::vector<std::vector<glm::vec2>>& loops);

}  // namespace dd::chain
