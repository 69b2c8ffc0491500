#pragma once
// Planning a dig for the autoplay bot: where to drag the tool so that balls resting at one point
// roll down to another without breaking into caves, other pockets or obstacles on the way.
// Plain data in, plain data out; nothing here touches the scene.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "terrain/density_map.h"

namespace dd::bot {

// One terrain region as the planner sees it: where its grid sits and its density values.
struct RegionView {
    glm::vec2 position{0};            // the region's world position, the centre of its grid
    glm::vec2 offset{0};              // half the grid's extent (RegionGenerator::offset)
    float scale = 0.25f;              // world units between grid points
    const DensityMap* map = nullptr;  // not kept beyond SampleSand
};

// The level's sand on one grid of cells, cell (0, 0) at the bottom left.
struct SandGrid {
    glm::vec2 origin{0};  // world position of cell (0, 0)
    float cell = 0.25f;   // world units between cells
    int cols = 0;
    int rows = 0;
    std::vector<uint8_t> solid;   // 1: sand (density at or above 0.7)
    std::vector<uint8_t> inside;  // 1: inside some region's diggable interior

    bool Contains(int i, int j) const { return i >= 0 && i < cols && j >= 0 && j < rows; }
    int Index(int i, int j) const { return j * cols + i; }
    glm::vec2 Centre(int i, int j) const { return origin + cell * glm::vec2(i, j); }
};

// Samples the regions on the grid of the first one (all regions share one scale and are placed
// on whole grid steps from each other). Overlapping regions: sand in either counts as sand.
// Regions scattered so far apart that the grid would pass 4 million cells give an empty grid,
// on which no route exists.
SandGrid SampleSand(const std::vector<RegionView>& regions);

// For each cell of `grid`, the distance (world units, centre to centre) to the nearest cell that
// `foreign` marks (one entry per cell), or `cap` when none is nearer.
std::vector<float> DistanceToForeign(const SandGrid& grid, const std::vector<uint8_t>& foreign,
                                     float cap);

struct Disc {
    glm::vec2 centre{0};
    float radius = 0;
};

// A range of heights (world y, lo < hi) the tool must cross straight down.
struct Band {
    float lo = 0;
    float hi = 0;
};

// The bands where a tool moving sideways would leave a ledge in the tunnel's floor: just above
// each region's top, the tool reaches into the region's sand before the region is close enough
// to be dug (its centre farther than `digReach` from the tool), so only the region above is cut.
// Crossing such a band straight down cuts the lower region under every hole made above it.
std::vector<Band> SeamBands(const std::vector<RegionView>& regions, float digReach, float toolHole);

// `path` with every crossing of a band made vertical: from where the path enters the band it
// goes straight down through it, then on to the path's next point below.
std::vector<glm::vec2> StraightAtBands(const std::vector<glm::vec2>& path,
                                       const std::vector<Band>& bands);

struct RouteRequest {
    glm::vec2 from{0};            // where the balls rest now (inside their cave)
    glm::vec2 to{0};              // where they should go (inside a pocket, or in sand)
    std::vector<Disc> obstacles;  // pegs, spinners (their swept circle): keep the hole off them
    float toolHole = 0.7f;        // radius of the hole the tool leaves, world units
    float wall = 0.45f;           // sand to keep between the hole and any cave that is not ours
    std::vector<Band> vertical;   // heights to cross straight down (see SeamBands)
};

// The tool's path from `from` to `to`, in world points. Every step goes down and at most twice as
// far sideways, so balls roll along the tunnel by themselves. The caves holding `from` and `to`
// may be crossed; every other empty space (and everything outside the regions) keeps `wall` of
// sand; the bands of `vertical` are crossed straight down. Empty when no such path exists (for
// instance when `to` is not below `from`).
std::vector<glm::vec2> PlanRoute(const SandGrid& sand, const RouteRequest& request);

}  // namespace dd::bot
