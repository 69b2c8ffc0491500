#pragma once
// For tests: the edge fixtures a chain set should hold for given loops.
#include <vector>

#include "platform/physics/physics_world.h"

namespace dd::testing_support {

// Each loop's edges as a chain of it would collide: one-sided, ghosts its cyclic neighbours.
inline std::vector<ChainEdge> EdgesOfLoops(const std::vector<std::vector<glm::vec2>>& loops) {
    std::vector<ChainEdge> edges;
    for (const auto& loop : loops) {
        const size_t n = loop.size();
        for (size_t k = 0; k < n; ++k) {
            edges.push_back(
                {loop[(k + n - 1) % n], loop[k], loop[(k + 1) % n], loop[(k + 2) % n], true});
        }
    }
    return edges;
}

}  // namespace dd::testing_support
