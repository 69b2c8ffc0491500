// The marching-squares build of surface_builder.h. In this file, in order:
//   tables          a cell's eight node slots and the fan each of its 16 configurations makes
//   helpers         clamping, column comparison, list recycling; Square; the cell walk's cursor;
//                   the bit moves of the per-vertex "linked" flags
//   GenerateMesh    the entry: compares the map by columns and picks the columns to run again
//   ResetGrid       a new size or spacing: every node and buffer starts over
//   RefreshNodes    the corner and crossing nodes of changed grid columns
//   RebuildColumns  runs a span of cell columns again (WalkColumns), shifting those right of it
//   the cell walk   TriangulateSquare, MeshFromPoints, AssignVertcis, AssignVertex, CreateTriangle,
//                   AddOutlineNeighbour, MarkFullCorner: one cell's fan, its nodes numbered and
//                   linked
//   outlines        CalculateMeshOutlines, FollowOutline, GetConnectedOutlineVertex: the boundary
//                   loops and the collider paths
#include "terrain/surface_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <climits>
#include <cstring>

namespace dd {

namespace {

// The eight nodes of a cell, as the fan table names them.
enum Slot : std::uint8_t {
    kTopLeft,
    kTopRight,
    kBottomRight,
    kBottomLeft,
    kCentreTop,
    kCentreRight,
    kCentreBottom,
    kCentreLeft,
};

// Where each node sits: grid point (cell column + column, cell row + row) of the cell, and which
// node of it (0 the point itself, 1 the crossing above it, 2 the one to its right).
constexpr std::uint32_t kSlotColumn[8] = {0, 1, 1, 0, 0, 1, 0, 0};
constexpr std::uint32_t kSlotRow[8] = {1, 1, 0, 0, 1, 0, 0, 0};
constexpr std::uint32_t kSlotKind[8] = {0, 0, 0, 0, 2, 1, 2, 1};

// Cell sides, as bits.
constexpr int kTop = 1, kRight = 2, kBottom = 4, kLeft = 8;

// The sides of its cell each node lies on. Two fan points that share no side are two crossings:
// their edge is a piece of the boundary.
constexpr std::uint8_t kSlotSides[8] = {
    kTop | kLeft, kTop | kRight, kBottom | kRight, kBottom | kLeft, kTop, kRight, kBottom, kLeft};

// The nodes each configuration passes to its fan, in order; solid corners are the active ones.
// The diagonal cases 5 and 10 are one hexagon, joining the two solid corners through the middle.
struct Fan {
    int count;
    Slot slots[6];
};
constexpr Fan kFans[16] = {
    {0, {}},
    {3, {kCentreBottom, kBottomLeft, kCentreLeft}},
    {3, {kCentreRight, kBottomRight, kCentreBottom}},
    {4, {kCentreRight, kBottomRight, kBottomLeft, kCentreLeft}},
    {3, {kCentreTop, kTopRight, kCentreRight}},
    {6, {kCentreTop, kTopRight, kCentreRight, kCentreBottom, kBottomLeft, kCentreLeft}},
    {4, {kCentreTop, kTopRight, kBottomRight, kCentreBottom}},
    {5, {kCentreTop, kTopRight, kBottomRight, kBottomLeft, kCentreLeft}},
    {3, {kTopLeft, kCentreTop, kCentreLeft}},
    {4, {kTopLeft, kCentreTop, kCentreBottom, kBottomLeft}},
    {6, {kTopLeft, kCentreTop, kCentreRight, kBottomRight, kCentreBottom, kCentreLeft}},
    {5, {kTopLeft, kCentreTop, kCentreRight, kBottomRight, kBottomLeft}},
    {4, {kTopLeft, kTopRight, kCentreRight, kCentreLeft}},
    {5, {kTopLeft, kTopRight, kCentreRight, kCentreBottom, kBottomLeft}},
    {5, {kTopLeft, kTopRight, kBottomRight, kCentreBottom, kCentreLeft}},
    {4, {kTopLeft, kTopRight, kBottomRight, kBottomLeft}},
};

// The other end of point i's k-th side (k = 0, 1) in a fan of `count` points, in the order the
// point's triangles show them: previous side first, except for the fan's first and last points,
// whose triangles show the next side first.
constexpr int SideNeighbour(int i, int k, int count) {
    const int previous = i == 0 ? count - 1 : i - 1;
    const int next = i == count - 1 ? 0 : i + 1;
    const bool end = i == 0 || i == count - 1;
    return (k == 0) == end ? next : previous;
}

// Away from the map's edge the boundary sides of a fan are its sides between two crossings:
// per configuration, the (point, neighbour) pairs in the order they are found.
struct LinkList {
    int count;
    std::uint8_t from[4];
    std::uint8_t to[4];
};
constexpr std::array<LinkList, 16> MakeInnerLinks() {
    std::array<LinkList, 16> lists{};
    for (int c = 1; c < 15; ++c) {
        const Fan& fan = kFans[c];
        for (int i = 0; i < fan.count; ++i) {
            for (int k = 0; k < 2; ++k) {
                const int j = SideNeighbour(i, k, fan.count);
                if ((kSlotSides[fan.slots[i]] & kSlotSides[fan.slots[j]]) != 0) continue;
                LinkList& list = lists[c];
                list.from[list.count] = std::uint8_t(i);
                list.to[list.count] = std::uint8_t(j);
                ++list.count;
            }
        }
    }
    return lists;
}
constexpr std::array<LinkList, 16> kInnerLinks = MakeInnerLinks();

// The cell walk is the hot path of a build: keep its small steps inline whatever the compiler's
// size heuristics say.
#if defined(__GNUC__)
#define DD_HOT_INLINE inline __attribute__((always_inline))
#else
#define DD_HOT_INLINE inline
#endif

float Clamp01(float t) {
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return t;  // NaN stays NaN, as the crossing formula gives it
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameColumn(const DensityMap& a, const DensityMap& b, int x) {
    const std::size_t at = std::size_t(x) * a.height;
    return a.height == 0 ||
           std::memcmp(a.values.data() + at, b.values.data() + at, a.height * sizeof(float)) == 0;
}

// Empties `lists` into `spare`, keeping every inner list's capacity for the next build.
template <class T>
void Recycle(std::vector<std::vector<T>>& lists, std::vector<std::vector<T>>& spare) {
    for (std::vector<T>& list : lists) {
        list.clear();
        spare.push_back(std::move(list));
    }
    lists.clear();
}

template <class T>
std::vector<T>& AppendList(std::vector<std::vector<T>>& lists, std::vector<std::vector<T>>& spare) {
    if (spare.empty()) return lists.emplace_back();
    lists.push_back(std::move(spare.back()));
    spare.pop_back();
    return lists.back();
}

// Resizes `list` to `count`, with an eighth more room when it has to move: a cut adds a few
// vertices at a time, and the vector's own doubling would leave half of it unused.
template <class T>
void Grow(std::vector<T>& list, std::size_t count) {
    if (list.capacity() < count) list.reserve(count + count / 8);
    list.resize(count);
}

}  // namespace

SurfaceBuilder::Square::Square(ControlNode& topLeft, ControlNode& topRight,
                               ControlNode& bottomRight, ControlNode& bottomLeft)
    : Square(topLeft, topRight, bottomRight, bottomLeft,
             (topLeft.active() ? 8 : 0) + (topRight.active() ? 4 : 0) +
                 (bottomRight.active() ? 2 : 0) + (bottomLeft.active() ? 1 : 0)) {}

SurfaceBuilder::Square::Square(ControlNode& topLeft, ControlNode& topRight,
                               ControlNode& bottomRight, ControlNode& bottomLeft, int configuration)
    : topLeft(&topLeft),
      topRight(&topRight),
      bottomRight(&bottomRight),
      bottomLeft(&bottomLeft),
      centreTop(&topLeft.right),
      centreRight(&bottomRight.above),
      centreBottom(&bottomLeft.right),
      centreLeft(&bottomLeft.above),
      configuration(configuration) {}

struct SurfaceBuilder::CellWalk {
    glm::vec3* vertexOut;    // next free place in vertexScratch_
    std::uint32_t* nodeOut;  // next free place in nodeScratch_
    int* indexOut;           // next free place in indexScratch_
    int nextVertex;          // number of the next new vertex
    int firstVertex;         // the walk's first new vertex; older ones live in links_ itself
    int columnStart;         // first vertex of the current cell column
    VertexLinks* keptLinks;  // links_
    VertexLinks* newLinks;   // linksScratch_, by number - firstVertex
    std::uint64_t* linked;   // linked_, for vertices older than the walk
    std::uint32_t cell;      // grid index of the current cell's bottom-left corner
    std::uint32_t height;    // grid points per column

    VertexLinks& Links(int v) const {
        return v >= firstVertex ? newLinks[v - firstVertex] : keptLinks[v];
    }
};

namespace {

// Bit ranges of the per-vertex "linked" flags, moved with the vertices they describe.
std::uint64_t ReadBits(const std::vector<std::uint64_t>& bits, std::size_t from) {
    const std::size_t word = from / 64, shift = from % 64;
    std::uint64_t value = bits[word] >> shift;
    if (shift != 0 && word + 1 < bits.size()) value |= bits[word + 1] << (64 - shift);
    return value;
}

void ClearBits(std::vector<std::uint64_t>& bits, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to;) {
        const std::size_t word = i / 64, shift = i % 64;
        const std::size_t n = std::min<std::size_t>(64 - shift, to - i);
        const std::uint64_t mask = (n == 64 ? ~std::uint64_t(0) : ((std::uint64_t(1) << n) - 1))
                                   << shift;
        bits[word] &= ~mask;
        i += n;
    }
}

// Moves count bits from `from` to `to`; bits the move leaves behind are cleared.
void MoveBits(std::vector<std::uint64_t>& bits, std::vector<std::uint64_t>& scratch,
              std::size_t from, std::size_t to, std::size_t count) {
    scratch.assign(count / 64 + 1, 0);
    for (std::size_t i = 0; i < count; i += 64) {
        std::uint64_t value = ReadBits(bits, from + i);
        if (count - i < 64) value &= (std::uint64_t(1) << (count - i)) - 1;
        scratch[i / 64] = value;
    }
    ClearBits(bits, std::min(from, to), std::max(from, to) + count);
    for (std::size_t i = 0; i < count; i += 64) {
        const std::uint64_t value = scratch[i / 64];
        const std::size_t at = to + i, word = at / 64, shift = at % 64;
        bits[word] |= value << shift;
        if (shift != 0 && word + 1 < bits.size()) bits[word + 1] |= value >> (64 - shift);
    }
}

}  // namespace

void SurfaceBuilder::GenerateMesh(const DensityMap& map, float squareSize) {
    assert(map.values.size() == std::size_t(map.width) * std::size_t(map.height) &&
           "DensityMap: values must hold width * height numbers");
    const int w = map.width;
    const int h = map.height;
    const int cellColumns = (w >= 2 && h >= 2) ? w - 1 : 0;

    if (built_ && w == builtMap_.width && h == builtMap_.height &&
        SameBits(squareSize, builtSquareSize_)) {
        int firstChanged = 0;
        while (firstChanged < w && SameColumn(map, builtMap_, firstChanged)) ++firstChanged;
        if (firstChanged == w) return;
        const int vertexCount = int(mesh_.vertices.size());
        const int indexCount = int(mesh_.triangles.size());
        // Nothing rewritten, unless cells run again (a map of one row or column has none).
        mesh_.surfaceEdit = {false,       vertexCount, 0,          indexCount, 0,
                             vertexCount, vertexCount, indexCount, indexCount};
        int lastChanged = w - 1;
        while (SameColumn(map, builtMap_, lastChanged)) --lastChanged;
        int firstRow = h, lastRow = -1;
        for (int x = firstChanged; x <= lastChanged; ++x) {
            for (int y = 0; y < h; ++y) {
                const std::size_t i = std::size_t(x) * h + y;
                if (SameBits(map.values[i], builtMap_.values[i])) continue;
                firstRow = std::min(firstRow, y);
                lastRow = std::max(lastRow, y);
                builtMap_.values[i] = map.values[i];
            }
        }
        // Grid column c holds the corners of cell columns c - 1 and c and the crossings
        // between them. Which of its nodes are used depends on its own values only, but the
        // numbers cell column c - 1 gives them change with everything before: so cell
        // column c reads new numbers too. From there on the cells give what they gave,
        // numbered from a new start.
        RefreshNodes(map, squareSize, std::max(firstChanged - 1, 0), lastChanged,
                     std::max(firstRow - 1, 0), lastRow);
        const bool ringWasEmpty = ringEmpty_;
        if (firstChanged == 0 || lastChanged == w - 1 || firstRow == 0 || lastRow == h - 1)
            ringEmpty_ = RingEmpty(map);
        const bool patch = ringWasEmpty && ringEmpty_ && cellColumns > 0;
        const int firstColumn = std::max(firstChanged - 1, 0);
        const int lastColumn = std::min(lastChanged + 1, cellColumns - 1);
        // With the ring empty only the cells that touch a changed value, and those right of
        // and above them, run again (RebuildRows); otherwise whole columns do.
        const Replaced replaced =
            patch ? RebuildRows(firstColumn, lastColumn, std::max(firstRow - 1, 0),
                                std::min(lastRow + 1, h - 2))
                  : RebuildColumns(firstColumn, lastColumn);
        ++mesh_.revision;
        if (patch)
            PatchMeshOutlines(replaced);
        else
            CalculateMeshOutlines();
        return;
    }
    builtMap_ = map;
    mesh_.surfaceEdit = {};
    ResetGrid(w, h, squareSize, cellColumns);
    RefreshNodes(map, squareSize, 0, w - 1, 0, h - 1);
    RebuildColumns(0, cellColumns - 1);
    builtSquareSize_ = squareSize;
    built_ = true;
    ringEmpty_ = RingEmpty(map);
    ++mesh_.revision;
    CalculateMeshOutlines();
}

bool SurfaceBuilder::RingEmpty(const DensityMap& map) const {
    const int w = map.width, h = map.height;
    auto empty = [&](int x, int y) { return !(map(x, y) >= isoLevel); };
    for (int x = 0; x < w; ++x) {
        if (!empty(x, 0) || !empty(x, h - 1)) return false;
    }
    for (int y = 0; y < h; ++y) {
        if (!empty(0, y) || !empty(w - 1, y)) return false;
    }
    return true;
}

// A new size or spacing: every node, position and buffer starts over.
void SurfaceBuilder::ResetGrid(int width, int height, float squareSize, int cellColumns) {
    const std::size_t points = std::size_t(width) * std::size_t(height);
    squareGrid_.width_ = width;
    squareGrid_.height_ = height;
    squareGrid_.nodes_.assign(points, ControlNode());
    squareGrid_.solid_.assign(points, 0);
    const float s = squareSize;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            squareGrid_.nodes_[squareGrid_.Index(x, y)].position =
                glm::vec3(float(x) * s + s / 2.0f - float(width) * s / 2.0f,
                          float(y) * s + s / 2.0f - float(height) * s / 2.0f, 0.0f);
        }
    }
    // The per-vertex lists grow with the mesh, the walk's scratch with each walk: most grid
    // points make no vertex, so the worst case of three a point is far from what is used.
    vertexNode_.clear();
    links_.clear();
    linked_.assign(1, 0);
    // The patch's per-node and per-vertex lists come with the first patch: a region never dug
    // does without them.
    runAt_.clear();
    oldOfNode_.clear();
    changedOld_.clear();
    changedNew_.clear();
    markedOld_.clear();
    markedNew_.clear();
    traceStamp_ = 0;
    columnVertexStart_.assign(cellColumns + 1, 0);
    columnIndexStart_.assign(cellColumns + 1, 0);
    columnRenumbered_.assign(cellColumns + 1, 0);
    cellVertex_.assign(std::size_t(cellColumns) * height, 0);
    cellIndex_.assign(std::size_t(cellColumns) * height, 0);
    mesh_.vertices.clear();
    mesh_.triangles.clear();
}

// Takes the values of grid points firstColumn .. lastColumn x firstRow .. lastRow from the map,
// with the crossings that depend on them.
void SurfaceBuilder::RefreshNodes(const DensityMap& map, float squareSize, int firstColumn,
                                  int lastColumn, int firstRow, int lastRow) {
    const int w = map.width;
    const int h = map.height;
    const float s = squareSize;
    for (int x = firstColumn; x <= lastColumn; ++x) {
        for (int y = firstRow; y <= lastRow; ++y) {
            const std::size_t i = squareGrid_.Index(x, y);
            ControlNode& node = squareGrid_.nodes_[i];
            node.surface = map.values[i];
            const bool solid = node.active();
            squareGrid_.solid_[i] = solid;
            const float up = y < h - 1 ? map.values[i + 1] : 0.0f;
            const float right = x < w - 1 ? map.values[i + h] : 0.0f;
            if (solid != (up >= isoLevel)) {
                const float t = Clamp01((isoLevel - node.surface) / (up - node.surface));
                node.above.position = glm::vec3(node.position.x, node.position.y + s * t, 0.0f);
            }
            if (solid != (right >= isoLevel)) {
                const float t = Clamp01((isoLevel - node.surface) / (right - node.surface));
                node.right.position = glm::vec3(node.position.x + s * t, node.position.y, 0.0f);
            }
        }
    }
}

// Runs cell columns firstColumn .. lastColumn again. The columns before them stand; the columns
// after them (which read the same values and the same kind of numbers as before) move as a
// block by the change in vertex count.
SurfaceBuilder::Replaced SurfaceBuilder::RebuildColumns(int firstColumn, int lastColumn) {
    if (firstColumn > lastColumn) return {};  // no cells
    const int cellColumns = int(columnVertexStart_.size()) - 1;
    const int a = firstColumn;
    const int end = lastColumn + 1;
    const bool after = end < cellColumns;
    const int oldStart = columnVertexStart_[a];
    const int oldEnd = columnVertexStart_[end];
    const int oldLastColumnStart = columnVertexStart_[lastColumn];
    const int oldIndexStart = columnIndexStart_[a];
    const int oldIndexEnd = columnIndexStart_[end];

    // The column before keeps its numbers, which this walk reads.
    if (a > 0) {
        if (columnRenumbered_[a - 1]) {
            for (int v = columnVertexStart_[a - 1]; v < oldStart; ++v)
                NodeAt(vertexNode_[v]).vertexIndex = v;
            columnRenumbered_[a - 1] = 0;
        }
        for (int v = columnVertexStart_[a - 1]; v < oldStart; ++v) links_[v].state &= ~kNextBits;
    }
    for (int v = oldStart; v < oldEnd; ++v) NodeAt(vertexNode_[v]).vertexIndex = -1;
    // What the first column after gave the last rebuilt column's vertices.
    savedLinks_.assign(links_.begin() + (after ? oldLastColumnStart : oldEnd),
                       links_.begin() + oldEnd);

    CellWalk walk{vertexScratch_.data(),
                  nodeScratch_.data(),
                  indexScratch_.data(),
                  oldStart,
                  oldStart,
                  oldStart,
                  links_.data(),
                  linksScratch_.data(),
                  linked_.data(),
                  0,
                  std::uint32_t(squareGrid_.height_)};
    walk = WalkColumns(walk, a, lastColumn);
    std::fill(columnRenumbered_.begin() + a, columnRenumbered_.begin() + end, 0);
    for (int x = a; x < end; ++x) columnIndexStart_[x] += oldIndexStart;
    const int newCount = walk.nextVertex - oldStart;
    const int newIndexCount = int(walk.indexOut - indexScratch_.data());
    const int delta = newCount - (oldEnd - oldStart);
    const int indexDelta = newIndexCount - (oldIndexEnd - oldIndexStart);

    if (mesh_.vertices.empty() && mesh_.triangles.empty() && !after) {
        // A build from nothing: the walk's output is the whole mesh, taken as it stands.
        vertexScratch_.resize(std::size_t(newCount));
        nodeScratch_.resize(std::size_t(newCount));
        linksScratch_.resize(std::size_t(newCount));
        indexScratch_.resize(std::size_t(newIndexCount));
        mesh_.vertices.swap(vertexScratch_);
        vertexNode_.swap(nodeScratch_);
        links_.swap(linksScratch_);
        mesh_.triangles.swap(indexScratch_);
        // The scratch grew in steps past what the walk wrote; a cut needs far less of it.
        mesh_.vertices.shrink_to_fit();
        vertexNode_.shrink_to_fit();
        links_.shrink_to_fit();
        mesh_.triangles.shrink_to_fit();
        linked_.assign(std::size_t(newCount) / 64 + 1, 0);
        columnVertexStart_[end] = newCount;
        columnIndexStart_[end] = newIndexCount;
    } else {
        MoveColumnsAfter(end, oldEnd, delta, oldIndexEnd, indexDelta);
        if (!after) {
            columnVertexStart_[end] = oldStart + newCount;
            columnIndexStart_[end] = oldIndexStart + newIndexCount;
        }

        // Put the walk's output in place.
        std::copy(vertexScratch_.data(), walk.vertexOut, mesh_.vertices.data() + oldStart);
        std::copy(nodeScratch_.data(), walk.nodeOut, vertexNode_.data() + oldStart);
        std::copy(linksScratch_.data(), linksScratch_.data() + newCount, links_.data() + oldStart);
        std::copy(indexScratch_.data(), walk.indexOut, mesh_.triangles.data() + oldIndexStart);
    }
    const int lastColumnStart = columnVertexStart_[lastColumn];
    for (std::size_t k = 0; k < savedLinks_.size(); ++k) {
        const VertexLinks& saved = savedLinks_[k];
        VertexLinks& links = links_[lastColumnStart + int(k)];
        assert(links.own() == saved.own() && "SurfaceBuilder: a kept column changed its numbering");
        for (int j = 0; j < saved.next(); ++j) {
            links.neighbour[links.own() + j] = saved.neighbour[saved.own() + j] + delta;
        }
        links.state |= saved.state & kNextBits;
    }
    NoteEdit(a, end, oldStart, delta, oldIndexStart, indexDelta, oldStart + newCount);
    Relink(oldStart, oldStart + newCount);
    return {oldStart, oldEnd, delta};
}

// Records in mesh_.surfaceEdit what a rebuild of cell columns a .. end - 1 rewrote: from vertex
// `first` and index firstIndex on, by delta and indexDelta; new vertices end at newEnd.
void SurfaceBuilder::NoteEdit(int a, int end, int first, int delta, int firstIndex, int indexDelta,
                              int newEnd) {
    if (mesh_.surfaceEdit.whole) return;
    const int cellColumns = int(columnVertexStart_.size()) - 1;
    // The kept column before reads rebuilt triangles; the first kept one after, rebuilt vertices.
    const std::size_t before = std::size_t(std::max(a - 1, 0));
    const std::size_t afterEnd = std::size_t(std::min(end + 1, cellColumns));
    mesh_.surfaceEdit = {false,
                         first,
                         delta,
                         firstIndex,
                         indexDelta,
                         columnVertexStart_[before],
                         newEnd,
                         columnIndexStart_[before],
                         columnIndexStart_[afterEnd]};
}

// Moves the cell columns from `end` on (their vertices from oldEnd, indices from oldIndexEnd) by
// delta and indexDelta places, renumbered.
void SurfaceBuilder::MoveColumnsAfter(int end, int oldEnd, int delta, int oldIndexEnd,
                                      int indexDelta) {
    const int cellColumns = int(columnVertexStart_.size()) - 1;
    const int oldCount = int(mesh_.vertices.size());
    const int oldIndexCount = int(mesh_.triangles.size());
    if (delta > 0) {
        Grow(mesh_.vertices, std::size_t(oldCount + delta));
        VertexRoom(std::size_t(oldCount + delta));
    }
    if (delta != 0) {
        const std::size_t tail = std::size_t(oldCount - oldEnd);
        std::memmove(mesh_.vertices.data() + oldEnd + delta, mesh_.vertices.data() + oldEnd,
                     tail * sizeof(glm::vec3));
        std::memmove(vertexNode_.data() + oldEnd + delta, vertexNode_.data() + oldEnd,
                     tail * sizeof(std::uint32_t));
        std::memmove(links_.data() + oldEnd + delta, links_.data() + oldEnd,
                     tail * sizeof(VertexLinks));
        for (int v = oldEnd + delta; v < oldCount + delta; ++v) {
            // Unused slots hold 0 plus earlier shifts, never more than a vertex count.
            links_[std::size_t(v)].neighbour[0] += delta;
            links_[std::size_t(v)].neighbour[1] += delta;
        }
        MoveBits(linked_, bitScratch_, std::size_t(oldEnd), std::size_t(oldEnd + delta), tail);
        for (int x = end; x < cellColumns; ++x) columnRenumbered_[std::size_t(x)] = 1;
        for (int x = end; x <= cellColumns; ++x) columnVertexStart_[std::size_t(x)] += delta;
    }
    if (delta < 0) mesh_.vertices.resize(std::size_t(oldCount + delta));
    if (indexDelta > 0) Grow(mesh_.triangles, std::size_t(oldIndexCount + indexDelta));
    if (indexDelta != 0) {
        std::memmove(mesh_.triangles.data() + oldIndexEnd + indexDelta,
                     mesh_.triangles.data() + oldIndexEnd,
                     std::size_t(oldIndexCount - oldIndexEnd) * sizeof(int));
        for (int x = end; x <= cellColumns; ++x) columnIndexStart_[std::size_t(x)] += indexDelta;
    }
    if (indexDelta < 0) mesh_.triangles.resize(std::size_t(oldIndexCount + indexDelta));
    if (delta != 0) {
        for (auto i = mesh_.triangles.begin() + oldIndexEnd + indexDelta;
             i != mesh_.triangles.end(); ++i) {
            *i += delta;
        }
    }
}

// The "linked" bits of vertices [from, to) from their links, word by word and without a branch
// per vertex: which ones have links is anyone's guess.
void SurfaceBuilder::Relink(int from, int to) {
    ClearBits(linked_, std::size_t(from), std::size_t(to));
    std::uint64_t bits = 0;
    for (int v = from; v < to; ++v) {
        bits |= std::uint64_t(links_[std::size_t(v)].count() > 0) << (v % 64);
        if (v % 64 == 63 || v == to - 1) {
            linked_[std::size_t(v / 64)] |= bits;
            bits = 0;
        }
    }
}

// The per-vertex lists hold at least `count` vertices, with an eighth more, so that a run of cuts
// that add vertices does not move them every time (a move costs what the cut's shift does).
void SurfaceBuilder::VertexRoom(std::size_t count) {
    if (links_.size() >= count) return;
    const std::size_t n = count + count / 8;
    vertexNode_.resize(n);
    links_.resize(n);
    linked_.resize(n / 64 + 1);
}

// Room in the scratch for `vertices` more vertices and `indices` more indices than the walk
// wrote; the walk's places move with the lists.
void SurfaceBuilder::WalkRoom(CellWalk& walk, int vertices, int indices) {
    const std::size_t usedVertices = std::size_t(walk.vertexOut - vertexScratch_.data());
    const std::size_t usedIndices = std::size_t(walk.indexOut - indexScratch_.data());
    const std::size_t needVertices = usedVertices + std::size_t(vertices);
    const std::size_t needIndices = usedIndices + std::size_t(indices);
    if (needVertices > vertexScratch_.size()) {
        const std::size_t n = std::max(needVertices, vertexScratch_.size() * 3 / 2);
        vertexScratch_.resize(n);
        nodeScratch_.resize(n);
        linksScratch_.resize(n);
        walk.vertexOut = vertexScratch_.data() + usedVertices;
        walk.nodeOut = nodeScratch_.data() + usedVertices;
        walk.newLinks = linksScratch_.data();
    }
    if (needIndices > indexScratch_.size()) {
        indexScratch_.resize(std::max(needIndices, indexScratch_.size() * 3 / 2));
        walk.indexOut = indexScratch_.data() + usedIndices;
    }
}

// Marks vertex v (in the numbers of before the rebuild, or of after it) as one whose boundary
// neighbours the rebuild may have changed.
void SurfaceBuilder::MarkChanged(int v, bool after) {
    std::vector<std::uint8_t>& flags = after ? changedNew_ : changedOld_;
    if (flags[std::size_t(v)]) return;
    flags[std::size_t(v)] = 1;
    (after ? markedNew_ : markedOld_).push_back(v);
}

void SurfaceBuilder::ClearChanged() {
    for (const int v : markedOld_) changedOld_[std::size_t(v)] = 0;
    for (const int v : markedNew_) changedNew_[std::size_t(v)] = 0;
    markedOld_.clear();
    markedNew_.clear();
}

// A vertex number of before the latest RebuildRows, as it is after it.
int SurfaceBuilder::Remapped(int v) const {
    if (v < remapFirst_) return v;
    if (v >= remapEnd_) return v + remapShift_;
    return remapTable_[std::size_t(v - remapFirst_)];
}

// Which cell numbers a node is fixed by where it lies (a cell uses a corner when it is solid and a
// crossing when its segment has one, whatever the other corners): a corner by the first of its
// cells, a crossing above (x, y) by cell (x - 1, y), one right of it by cell (x, y - 1). So a
// change of values changes what the cells touching it make, and the cells right of and above
// them read other numbers; every other cell makes what it made. With the ring empty every
// boundary vertex is a crossing, its two neighbours from its two cells. Those cells of columns
// firstColumn .. lastColumn, rows firstRow .. lastRow, run again; the rest of these columns is
// copied, its numbers taken through the nodes; the columns after move as a block. A crossing's
// first boundary neighbour comes from the cell that numbers it, the second from its other cell.
SurfaceBuilder::Replaced SurfaceBuilder::RebuildRows(int firstColumn, int lastColumn, int firstRow,
                                                     int lastRow) {
    const int h = squareGrid_.height_;
    const int cellColumns = int(columnVertexStart_.size()) - 1;
    const int a = firstColumn;
    const int end = lastColumn + 1;
    const bool after = end < cellColumns;
    const int oldEnd = columnVertexStart_[end];
    const int oldIndexEnd = columnIndexStart_[end];
    auto rowVertex = [&](int x, int y) { return cellVertex_[std::size_t(x) * h + y]; };
    auto rowIndex = [&](int x, int y) { return cellIndex_[std::size_t(x) * h + y]; };
    const int first = columnVertexStart_[a] + rowVertex(a, firstRow);
    const int firstIndex = columnIndexStart_[a] + rowIndex(a, firstRow);
    const int before = a > 0 ? columnVertexStart_[a - 1] : columnVertexStart_[a];
    auto nodeId = [&](int gx, int gy, int kind) {
        return (std::uint32_t(std::size_t(gx) * h + gy) << 2) | std::uint32_t(kind);
    };
    walkWritten_.clear();
    if (oldOfNode_.empty()) oldOfNode_.assign(4 * squareGrid_.nodes_.size(), -1);
    // By old number and by new: the rerun cells number at most the nodes of their grid columns.
    const std::size_t vertexBound = mesh_.vertices.size() + 3 * std::size_t(h) * (end - a + 1);
    if (changedOld_.size() < vertexBound) {
        const std::size_t n = std::max(vertexBound, changedOld_.size() * 3 / 2);
        runAt_.resize(n, -1);
        changedOld_.resize(n, 0);
        changedNew_.resize(n, 0);
    }
    ClearChanged();

    // The column before keeps its numbers; its crossings on the rerun cells' left side get their
    // second neighbour from the rerun.
    if (a > 0) {
        if (columnRenumbered_[a - 1]) {
            for (int v = before; v < columnVertexStart_[a]; ++v)
                NodeAt(vertexNode_[v]).vertexIndex = v;
            columnRenumbered_[a - 1] = 0;
        }
        for (int gy = firstRow; gy <= lastRow; ++gy) {
            const int v = NodeAt(nodeId(a, gy, 1)).vertexIndex;
            if (v < 0) continue;
            links_[std::size_t(v)].state &= ~(3u << 4);
            walkWritten_.push_back(v);
        }
    }
    // So do the first column's cells below the rerun ones.
    if (columnRenumbered_[a]) {
        for (int v = columnVertexStart_[a]; v < first; ++v) NodeAt(vertexNode_[v]).vertexIndex = v;
    }
    // The rerun cells number their nodes afresh.
    wOldIds_.clear();
    for (int x = a; x < end; ++x) {
        const int start = columnVertexStart_[x];
        for (int v = start + rowVertex(x, firstRow); v < start + rowVertex(x, lastRow + 1); ++v) {
            oldOfNode_[vertexNode_[v]] = v;
            wOldIds_.push_back(vertexNode_[v]);
            NodeAt(vertexNode_[v]).vertexIndex = -1;
            MarkChanged(v, false);
        }
    }
    for (const int v : walkWritten_) MarkChanged(v, false), MarkChanged(v, true);
    // Every index a copied cell holds lies from the column before on: a plain lookup.
    remapFirst_ = before;
    remapEnd_ = oldEnd;
    remapShift_ = 0;
    remapTable_.resize(std::size_t(oldEnd - before));
    for (int v = before; v < first; ++v) remapTable_[std::size_t(v - before)] = v;

    CellWalk walk{
        vertexScratch_.data(), nodeScratch_.data(), indexScratch_.data(), first,          first,
        columnVertexStart_[a], links_.data(),       linksScratch_.data(), linked_.data(), 0,
        std::uint32_t(h)};
    copied_.clear();
    copiedIndices_.clear();
    // Old vertices [from, to) and indices [indexFrom, indexTo) to the walk's end, as they are.
    // Their indices are renumbered on the way: a copied cell below the rerun ones reads its own
    // column's and the one before's nodes, of cells below the rerun ones too, which moved as
    // those columns' starts did; one above reads cells above or on top of the rerun ones, which
    // moved as those columns' ends did. So each index moves by one of two shifts, by whether it
    // is a vertex of this column (from `column` on).
    auto copy = [&](int from, int to, int indexFrom, int indexTo, int column, int lower,
                    int upper) {
        const int n = to - from;
        std::copy(mesh_.vertices.begin() + from, mesh_.vertices.begin() + to, walk.vertexOut);
        std::copy(vertexNode_.begin() + from, vertexNode_.begin() + to, walk.nodeOut);
        std::copy(links_.begin() + from, links_.begin() + to,
                  walk.newLinks + (walk.nextVertex - first));
        for (int i = 0; i < n; ++i) {
            remapTable_[std::size_t(from - before + i)] = walk.nextVertex + i;
            NodeAt(vertexNode_[std::size_t(from + i)]).vertexIndex = walk.nextVertex + i;
        }
        copied_.push_back({walk.nextVertex, walk.nextVertex + n});
        walk.vertexOut += n;
        walk.nodeOut += n;
        walk.nextVertex += n;
        const int at = int(walk.indexOut - indexScratch_.data());
        const int* const indices = mesh_.triangles.data();
        const int step = upper - lower;
        for (int i = indexFrom; i < indexTo; ++i) {
            const int v = indices[i];
            *walk.indexOut++ = v + lower + (v >= column ? step : 0);
        }
        copiedIndices_.push_back({at, indexFrom, indexTo - indexFrom});
    };
    int previousStartShift = 0;  // how far the column before's start moved
    for (int x = a; x < end; ++x) {
        const int oldStart = columnVertexStart_[x];
        const int oldIndexStart = columnIndexStart_[x];
        const int below = rowVertex(x, firstRow), belowIndices = rowIndex(x, firstRow);
        const int rerun = rowVertex(x, lastRow + 1) - below;
        const int rerunIndices = rowIndex(x, lastRow + 1) - belowIndices;
        const int total = rowVertex(x, h - 1), totalIndices = rowIndex(x, h - 1);
        WalkRoom(walk, total + 6 * h, totalIndices + 12 * h);
        const int newStart = x == a ? oldStart : walk.nextVertex;
        // Where the column's first index sits, counted from the scratch's start.
        const int newIndexStart =
            x == a ? -belowIndices : int(walk.indexOut - indexScratch_.data());
        if (x > a) {
            copy(oldStart, oldStart + below, oldIndexStart, oldIndexStart + belowIndices, oldStart,
                 previousStartShift, newStart - oldStart);
        }
        // The crossing on top of the last cell below gets its second neighbour from the rerun.
        if (firstRow > 0) {
            const int v = NodeAt(nodeId(x, firstRow, 2)).vertexIndex;
            if (v >= 0) {
                VertexLinks& links = walk.Links(v);
                links.state = (links.state & ~(3u << 2)) | kOwnOne;
                walkWritten_.push_back(v);
                MarkChanged(v, true);
                MarkChanged(x == a ? v : v - newStart + oldStart, false);  // copied as it was
            }
        }
        walk.columnStart = newStart;
        const int rerunStart = walk.nextVertex;
        walk = WalkRows(walk, x, firstRow, lastRow, newIndexStart);
        for (int v = rerunStart; v < walk.nextVertex; ++v) MarkChanged(v, true);
        const int shift = (walk.nextVertex - rerunStart) - rerun;
        const int indexShift =
            int(walk.indexOut - indexScratch_.data()) - newIndexStart - belowIndices - rerunIndices;
        copy(oldStart + below + rerun, oldStart + total,
             oldIndexStart + belowIndices + rerunIndices, oldIndexStart + totalIndices, oldStart,
             newStart - oldStart, newStart - oldStart + shift);
        previousStartShift = newStart - oldStart;
        int* const rowV = cellVertex_.data() + std::size_t(x) * h;
        int* const rowI = cellIndex_.data() + std::size_t(x) * h;
        for (int y = lastRow + 1; y < h; ++y) {
            rowV[y] += shift;
            rowI[y] += indexShift;
        }
        columnVertexStart_[x] = newStart;
        columnIndexStart_[x] = firstIndex + newIndexStart;
    }
    const int newEnd = walk.nextVertex;
    const int delta = newEnd - oldEnd;
    const int newIndexEnd = firstIndex + int(walk.indexOut - indexScratch_.data());
    const int indexDelta = newIndexEnd - oldIndexEnd;
    remapShift_ = delta;
    for (const std::uint32_t id : wOldIds_) {
        remapTable_[std::size_t(oldOfNode_[id] - before)] = NodeAt(id).vertexIndex;
    }

#ifndef NDEBUG
    // The two shifts agree with the nodes.
    for (const auto& [at, from, n] : copiedIndices_) {
        for (int i = 0; i < n; ++i) {
            assert(indexScratch_[std::size_t(at + i)] ==
                       Remapped(mesh_.triangles[std::size_t(from + i)]) &&
                   "SurfaceBuilder: a copied cell's index moved otherwise than its node");
        }
    }
#endif
    // The copied vertices' links in the new numbers. The second neighbours the rerun wrote are
    // new already: set aside meanwhile.
    auto linksOf = [&](int v) -> VertexLinks& {
        return v >= first ? linksScratch_[std::size_t(v - first)] : links_[std::size_t(v)];
    };
    writtenScratch_.clear();
    for (const int v : walkWritten_) writtenScratch_.push_back(linksOf(v).neighbour[1]);
    auto remapLinks = [&](VertexLinks& links) {
        const int count = links.count();
        if (count > 0) links.neighbour[0] = Remapped(links.neighbour[0]);
        if (count > 1) links.neighbour[1] = Remapped(links.neighbour[1]);
    };
    for (int v = before; v < first; ++v) remapLinks(links_[std::size_t(v)]);
    for (const auto& [from, to] : copied_) {
        for (int v = from; v < to; ++v) remapLinks(linksScratch_[std::size_t(v - first)]);
    }
    for (std::size_t k = 0; k < walkWritten_.size(); ++k) {
        VertexLinks& links = linksOf(walkWritten_[k]);
        if (links.count() > 1) links.neighbour[1] = writtenScratch_[k];
    }
    // A rerun crossing whose other cell did not run takes that cell's neighbour from before:
    // those on the right of the last rerun column and on top of the last rerun row.
    auto restore = [&](std::uint32_t id) {
        const int v = NodeAt(id).vertexIndex;
        const int old = oldOfNode_[id];
        if (v < first || old < 0) return;
        VertexLinks& links = linksScratch_[std::size_t(v - first)];
        const VertexLinks& was = links_[std::size_t(old)];
        if (links.count() != 1 || was.count() != 2) return;
        links.neighbour[1] = Remapped(was.neighbour[1]);
        links.state = (links.state & ~(15u << 2)) | (was.state & (15u << 2));
    };
    if (end < squareGrid_.width_ - 1) {
        for (int gy = firstRow; gy <= lastRow; ++gy) restore(nodeId(end, gy, 1));
    }
    if (lastRow + 1 < h - 1) {
        for (int gx = a; gx < end; ++gx) restore(nodeId(gx, lastRow + 1, 2));
    }
    for (const std::uint32_t id : wOldIds_) oldOfNode_[id] = -1;

    // Move the columns after, renumbered, then put the new part in place.
    MoveColumnsAfter(end, oldEnd, delta, oldIndexEnd, indexDelta);
    if (!after) {
        columnVertexStart_[std::size_t(end)] = newEnd;
        columnIndexStart_[std::size_t(end)] = newIndexEnd;
    }
    std::copy(vertexScratch_.data(), walk.vertexOut, mesh_.vertices.data() + first);
    std::copy(nodeScratch_.data(), walk.nodeOut, vertexNode_.data() + first);
    std::copy(linksScratch_.data(), linksScratch_.data() + (newEnd - first), links_.data() + first);
    std::copy(indexScratch_.data(), walk.indexOut, mesh_.triangles.data() + firstIndex);
    std::fill(columnRenumbered_.begin() + a, columnRenumbered_.begin() + end, 0);
    NoteEdit(a, end, first, delta, firstIndex, indexDelta, newEnd);
    Relink(first, newEnd);
    return {before, oldEnd, delta};
}

// The walk comes and goes by value, so that its fields stay in registers.
SurfaceBuilder::CellWalk SurfaceBuilder::WalkColumns(CellWalk walk, int firstColumn,
                                                     int lastColumn) {
    const int h = squareGrid_.height_;
    for (int x = firstColumn; x <= lastColumn; ++x) {
        WalkRoom(walk, 6 * h, 12 * h);
        walk.columnStart = walk.nextVertex;
        columnVertexStart_[x] = walk.nextVertex;
        columnIndexStart_[x] = int(walk.indexOut - indexScratch_.data());  // offset added later
        walk = WalkRows(walk, x, 0, h - 2, columnIndexStart_[x]);
        cellVertex_[std::size_t(x) * h + (h - 1)] = walk.nextVertex - walk.columnStart;
        cellIndex_[std::size_t(x) * h + (h - 1)] =
            int(walk.indexOut - indexScratch_.data()) - columnIndexStart_[x];
    }
    return walk;
}

// Cells firstRow .. lastRow of cell column x. The column's first index would sit at
// `columnIndices` in indexScratch_ (so that each row's offsets into the column are kept).
SurfaceBuilder::CellWalk SurfaceBuilder::WalkRows(CellWalk walk, int x, int firstRow, int lastRow,
                                                  int columnIndices) {
    const int w = squareGrid_.width_;
    const int h = squareGrid_.height_;
    const std::uint8_t* const solidLeft = squareGrid_.solid_.data() + std::size_t(x) * h;
    const std::uint8_t* const solidRight = solidLeft + h;
    ControlNode* const left = squareGrid_.nodes_.data() + std::size_t(x) * h;
    ControlNode* const right = left + h;
    int* const rowVertex = cellVertex_.data() + std::size_t(x) * h;
    int* const rowIndex = cellIndex_.data() + std::size_t(x) * h;
    const int columnBorder = (x == 0 ? kLeft : 0) | (x == w - 2 ? kRight : 0);
    for (int y = firstRow; y <= lastRow; ++y) {
        rowVertex[y] = walk.nextVertex - walk.columnStart;
        rowIndex[y] = int(walk.indexOut - indexScratch_.data()) - columnIndices;
        const int configuration =
            solidLeft[y + 1] * 8 + solidRight[y + 1] * 4 + solidRight[y] * 2 + solidLeft[y];
        if (configuration == 0) continue;
        const int border = columnBorder | (y == 0 ? kBottom : 0) | (y == h - 2 ? kTop : 0);
        walk.cell = std::uint32_t(std::size_t(x) * h + y);
        if (configuration == 15 && border == 0) {
            // Most of the sand. Away from the map's edge no corner of it can lie on an
            // outline (inside the map those run between crossings), so none is marked.
            ControlNode &tl = left[y + 1], &tr = right[y + 1], &br = right[y], &bl = left[y];
            AssignVertex(walk, tl, kTopLeft);
            AssignVertex(walk, tr, kTopRight);
            AssignVertex(walk, br, kBottomRight);
            AssignVertex(walk, bl, kBottomLeft);
            CreateTriangle(walk, tl, tr, br);
            CreateTriangle(walk, tl, br, bl);
            continue;
        }
        TriangulateSquare(walk, Square(left[y + 1], right[y + 1], right[y], left[y], configuration),
                          border);
    }
    return walk;
}

DD_HOT_INLINE void SurfaceBuilder::TriangulateSquare(CellWalk& walk, const Square& square,
                                                     int border) {
    if (square.configuration == 15) {
        // Completely solid cells are most of the sand: the short way. No boundary inside, and
        // the corners are off limits to outlines.
        ControlNode& tl = *square.topLeft;
        ControlNode& tr = *square.topRight;
        ControlNode& br = *square.bottomRight;
        ControlNode& bl = *square.bottomLeft;
        AssignVertex(walk, tl, kTopLeft);
        AssignVertex(walk, tr, kTopRight);
        AssignVertex(walk, br, kBottomRight);
        AssignVertex(walk, bl, kBottomLeft);
        CreateTriangle(walk, tl, tr, br);
        CreateTriangle(walk, tl, br, bl);
        MarkFullCorner(walk, tl.vertexIndex);
        MarkFullCorner(walk, tr.vertexIndex);
        MarkFullCorner(walk, br.vertexIndex);
        MarkFullCorner(walk, bl.vertexIndex);
        return;
    }
    Node* const nodes[8] = {square.topLeft,      square.topRight,  square.bottomRight,
                            square.bottomLeft,   square.centreTop, square.centreRight,
                            square.centreBottom, square.centreLeft};
    const Fan& fan = kFans[square.configuration];
    Node* points[6];
    std::uint8_t slots[6];
    for (int i = 0; i < fan.count; ++i) {
        points[i] = nodes[fan.slots[i]];
        slots[i] = fan.slots[i];
    }
    MeshFromPoints(walk, points, slots, fan.count, square.configuration, border);
}

// Numbers the points, fans them from the first one and records the boundary neighbours of each.
DD_HOT_INLINE void SurfaceBuilder::MeshFromPoints(CellWalk& walk, Node* const* points,
                                                  const std::uint8_t* slots, int count,
                                                  int configuration, int border) {
    AssignVertcis(walk, points, slots, count);
    for (int i = 2; i < count; ++i) CreateTriangle(walk, *points[0], *points[i - 1], *points[i]);

    // The side from point i to point j is a boundary edge when it runs through the cell (two
    // crossings) or along the map's edge.
    if (border == 0) {
        const LinkList& links = kInnerLinks[configuration];
        for (int k = 0; k < links.count; ++k) {
            AddOutlineNeighbour(walk, points[links.from[k]]->vertexIndex,
                                points[links.to[k]]->vertexIndex);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int j = SideNeighbour(i, k, count);
            const int shared = kSlotSides[slots[i]] & kSlotSides[slots[j]];
            if (shared == 0 || (shared & border) != 0) {
                AddOutlineNeighbour(walk, points[i]->vertexIndex, points[j]->vertexIndex);
            }
        }
    }
}

DD_HOT_INLINE void SurfaceBuilder::AssignVertcis(CellWalk& walk, Node* const* points,
                                                 const std::uint8_t* slots, int count) {
    for (int i = 0; i < count; ++i) AssignVertex(walk, *points[i], slots[i]);
}

DD_HOT_INLINE void SurfaceBuilder::AssignVertex(CellWalk& walk, Node& node, int slot) {
    if (node.vertexIndex != -1) return;
    const int v = walk.nextVertex++;
    node.vertexIndex = v;
    *walk.vertexOut++ = node.position;
    const std::uint32_t point = walk.cell + kSlotColumn[slot] * walk.height + kSlotRow[slot];
    *walk.nodeOut++ = (point << 2) | kSlotKind[slot];
    walk.newLinks[v - walk.firstVertex] = VertexLinks{{0, 0}, 0};
}

DD_HOT_INLINE void SurfaceBuilder::CreateTriangle(CellWalk& walk, const Node& a, const Node& b,
                                                  const Node& c) {
    walk.indexOut[0] = a.vertexIndex;
    walk.indexOut[1] = b.vertexIndex;
    walk.indexOut[2] = c.vertexIndex;
    walk.indexOut += 3;
}

DD_HOT_INLINE void SurfaceBuilder::AddOutlineNeighbour(CellWalk& walk, int vertexIndex,
                                                       int neighbour) {
    VertexLinks& links = walk.Links(vertexIndex);
    const int used = links.count();
    assert(used < kNeighbourSlots &&
           "SurfaceBuilder: more boundary edges at a node than cells give");
    if (used >= kNeighbourSlots) return;
    links.neighbour[used] = neighbour;
    if (vertexIndex >= walk.columnStart) {
        links.state += kOwnOne;
    } else {
        links.state += kNextOne;
        if (vertexIndex < walk.firstVertex) {
            walk.linked[vertexIndex / 64] |= std::uint64_t(1) << (vertexIndex % 64);
        }
    }
}

DD_HOT_INLINE void SurfaceBuilder::MarkFullCorner(CellWalk& walk, int vertexIndex) {
    walk.Links(vertexIndex).state |= vertexIndex >= walk.columnStart ? kFullOwn : kFullNext;
}

// The outlines and, point for point as they are traced, the collider paths.
void SurfaceBuilder::CalculateMeshOutlines() {
    Recycle(mesh_.outlines, spareOutlines_);
    Recycle(mesh_.paths, sparePaths_);
    StartTrace();
    for (std::size_t word = 0; word < untraced_.size(); ++word) {
        while (untraced_[word] != 0) {
            const int v = int(word * 64) + std::countr_zero(untraced_[word]);
            untraced_[word] &= untraced_[word] - 1;
            if (IsChecked(v)) continue;
            const int next = GetConnectedOutlineVertex(v);
            if (next == -1) continue;
            Take(v);
            const int count = FollowOutline(v, next);
            AppendList(mesh_.outlines, spareOutlines_)
                .assign(traceScratch_.begin(), traceScratch_.begin() + count + 1);
            AppendList(mesh_.paths, sparePaths_)
                .assign(pointScratch_.begin(), pointScratch_.begin() + count);
        }
    }
}

// A new trace: the stamp moves on, and the vertices with boundary neighbours are the starts.
void SurfaceBuilder::StartTrace() {
    const int n = int(mesh_.vertices.size());
    if (++traceStamp_ >= (1u << (32 - kStampShift))) {  // would wrap: forget all old traces
        for (int v = 0; v < n; ++v) links_[v].state &= (1u << kStampShift) - 1;
        traceStamp_ = 1;
    }
    // Only vertices with boundary neighbours can start an outline, in order; a traced vertex
    // leaves this set, so the search for the next start skips whole outlines at once.
    const std::size_t words = (std::size_t(n) + 63) / 64;
    // An outline takes every vertex once at most, so a trace fits these; it is copied out after.
    if (traceScratch_.size() < std::size_t(n) + 1) {
        traceScratch_.resize(std::size_t(n) + 1);
        pointScratch_.resize(std::size_t(n) + 1);
    }
    untraced_.assign(linked_.begin(), linked_.begin() + std::ptrdiff_t(words));
    if (n % 64 != 0 && words > 0) untraced_[words - 1] &= (std::uint64_t(1) << (n % 64)) - 1;
}

// Run `run` of an old outline into the trace buffers from place `at` on, in the new numbers.
void SurfaceBuilder::CopyRun(const RunEnd& run, int at) {
    const std::vector<int>& old = keptOutlines_[std::size_t(run.outline)];
    const glm::vec2* const oldPoints = keptPaths_[std::size_t(run.outline)].data();
    const int oldCount = int(old.size()) - 1;
    int* const out = traceScratch_.data() + at;
    glm::vec2* const points = pointScratch_.data() + at;
    // In at most two stretches: up to where the loop closes, and on from its start.
    int done = 0;
    for (int from = run.from; done < run.length;) {
        const int room = run.step > 0 ? oldCount - from : from + 1;
        const int n = std::min(room, run.length - done);
        if (run.step > 0) {
            for (int i = 0; i < n; ++i) out[done + i] = Remapped(old[std::size_t(from + i)]);
            std::copy(oldPoints + from, oldPoints + from + n, points + done);
            from = 0;
        } else {
            for (int i = 0; i < n; ++i) out[done + i] = Remapped(old[std::size_t(from - i)]);
            std::reverse_copy(oldPoints + from - n + 1, oldPoints + from + 1, points + done);
            from = oldCount - 1;
        }
        done += n;
    }
}

// The loop of `count` entries from place `at` on, forwards or backwards, as the list `out`.
template <class T>
void SurfaceBuilder::Rotate(const T* loop, int count, int at, bool forward, std::vector<T>& out) {
    out.clear();
    if (forward) {
        out.insert(out.end(), loop + at, loop + count);
        out.insert(out.end(), loop, loop + at);
        return;
    }
    using Back = std::reverse_iterator<const T*>;
    out.insert(out.end(), Back(loop + at + 1), Back(loop));
    out.insert(out.end(), Back(loop + count), Back(loop + at + 1));
}

// With the ring empty every outline is a closed loop of crossings. An edge between two vertices
// the rebuilt columns did not number lies outside those columns, so it stands, and so does every
// run of such vertices along an old loop (moved with its columns). A loop with no rebuilt vertex
// stands whole; the others are traced again through the rebuilt vertices, jumping along the old
// runs between them, then started at their lowest vertex towards its first neighbour, as a trace
// from scratch would.
void SurfaceBuilder::PatchMeshOutlines(Replaced replaced) {
    (void)replaced;
    StartTrace();
    const std::uint8_t* const changedOld = changedOld_.data();
    const std::uint8_t* const changedNew = changedNew_.data();
    auto moved = [&](int v) { return Remapped(v); };

    // The old loops: those through the rebuilt columns leave their runs of kept vertices, by the
    // new number of either end.
    std::swap(mesh_.outlines, keptOutlines_);
    std::swap(mesh_.paths, keptPaths_);
    mesh_.outlines.clear();
    mesh_.paths.clear();
    runEnds_.clear();
    touched_.assign(keptOutlines_.size(), 0);
    for (std::size_t k = 0; k < keptOutlines_.size(); ++k) {
        std::vector<int>& outline = keptOutlines_[k];
        const int count = int(outline.size()) - 1;
        // Where the loop meets rebuilt vertices; a run of kept ones lies between two of those.
        const int* const o = outline.data();
        int changed = 0, renumbered = 0;
        for (int i = 0; i < count; ++i) {
            changed |= changedOld[o[i]];
            renumbered |= o[i] >= remapFirst_;
        }
        if (changed == 0) {
            if (renumbered != 0) {
                for (int& v : outline) v = Remapped(v);
            }
            continue;
        }
        if (rebuiltAt_.size() < std::size_t(count)) rebuiltAt_.resize(std::size_t(count));
        int* const at = rebuiltAt_.data();
        int rebuilt = 0;
        for (int i = 0; i < count; ++i) {
            at[rebuilt] = i;
            rebuilt += changedOld[o[i]];
        }
        touched_[k] = 1;
        for (int j = 0; j < rebuilt; ++j) {
            const int after = at[j], before = j + 1 < rebuilt ? at[j + 1] : at[0] + count;
            const int length = before - after - 1;
            if (length == 0) continue;
            const int first = after + 1 < count ? after + 1 : after + 1 - count;
            const int last = before - 1 < count ? before - 1 : before - 1 - count;
            for (const RunEnd& end : {RunEnd{moved(o[first]), int(k), first, length, 1},
                                      RunEnd{moved(o[last]), int(k), last, length, -1}}) {
                runAt_[std::size_t(end.vertex)] = int(runEnds_.size());
                runEnds_.push_back(end);
                if (length == 1) break;
            }
        }
    }

    // The new loops through the rebuilt vertices.
    int* const trace = traceScratch_.data();
    glm::vec2* const points = pointScratch_.data();
    const glm::vec3* const vertices = mesh_.vertices.data();
    auto other = [&](int v, int from) {
        const VertexLinks& links = links_[v];
        return links.neighbour[0] == from ? links.neighbour[1] : links.neighbour[0];
    };
    std::sort(markedNew_.begin(), markedNew_.end());
    for (const int start : markedNew_) {
        {
            std::uint64_t& word = untraced_[std::size_t(start) / 64];
            const std::uint64_t bit = std::uint64_t(1) << (start % 64);
            if ((word & bit) == 0) continue;
            word &= ~bit;
            if (IsChecked(start)) continue;
            int next = GetConnectedOutlineVertex(start);
            if (next == -1) continue;
            Take(start);
            int count = 0;
            points[count] = glm::vec2(vertices[start]);
            trace[count++] = start;
            int previous = start;
            // The lowest vertex and its place, kept up as the loop grows.
            int lowest = start, at = 0;
            while (next != start && count < int(traceScratch_.size())) {
                if (changedNew[next]) {
                    Take(next);
                    if (next < lowest) lowest = next, at = count;
                    points[count] = glm::vec2(vertices[next]);
                    trace[count++] = next;
                    const int after = other(next, previous);
                    previous = next;
                    next = after;
                    continue;
                }
                const int runAt = runAt_[std::size_t(next)];
                assert(runAt >= 0 &&
                       "SurfaceBuilder: a kept vertex next to a rebuilt one ends no old run");
                if (runAt < 0) break;
                const RunEnd* const run = &runEnds_[std::size_t(runAt)];
                CopyRun(*run, count);
                // Moving keeps the order of kept vertices, so a run through the old loop's start
                // holds the lowest of all its runs there; another run is searched.
                const std::vector<int>& old = keptOutlines_[std::size_t(run->outline)];
                const int oldCount = int(old.size()) - 1;
                const int head = run->step > 0 ? (oldCount - run->from) % oldCount : run->from;
                if (head < run->length) {
                    if (trace[count + head] < lowest)
                        lowest = trace[count + head], at = count + head;
                } else {
                    for (int i = count; i < count + run->length; ++i) {
                        if (trace[i] < lowest) lowest = trace[i], at = i;
                    }
                }
                count += run->length;
                const int end = trace[count - 1];
                if (run->length > 1) previous = trace[count - 2];
                next = other(end, previous);
                previous = end;
            }
            // From the lowest vertex, towards its first neighbour.
            const bool forward = trace[at + 1 == count ? 0 : at + 1] == links_[lowest].neighbour[0];
            std::vector<int>& outline = AppendList(outlineScratch_, spareOutlines_);
            std::vector<glm::vec2>& path = AppendList(pathScratch_, sparePaths_);
            Rotate<int>(trace, count, at, forward, outline);
            Rotate<glm::vec2>(points, count, at, forward, path);
            outline.push_back(lowest);
        }
    }
    // Few loops are new: in order of their lowest vertex by insertion.
    for (std::size_t i = 1; i < outlineScratch_.size(); ++i) {
        for (std::size_t j = i; j > 0 && outlineScratch_[j][0] < outlineScratch_[j - 1][0]; --j) {
            std::swap(outlineScratch_[j], outlineScratch_[j - 1]);
            std::swap(pathScratch_[j], pathScratch_[j - 1]);
        }
    }

    // The standing loops and the new ones, in order of their lowest vertex.
    std::size_t fresh = 0;
    auto takeFresh = [&](int below) {
        for (; fresh < outlineScratch_.size() && outlineScratch_[fresh][0] < below; ++fresh) {
            mesh_.outlines.push_back(std::move(outlineScratch_[fresh]));
            mesh_.paths.push_back(std::move(pathScratch_[fresh]));
        }
    };
    for (std::size_t k = 0; k < keptOutlines_.size(); ++k) {
        std::vector<int>& outline = keptOutlines_[k];
        if (touched_[k]) {
            outline.clear();
            spareOutlines_.push_back(std::move(outline));
            keptPaths_[k].clear();
            sparePaths_.push_back(std::move(keptPaths_[k]));
            continue;
        }
        takeFresh(outline[0]);
        mesh_.outlines.push_back(std::move(outline));
        mesh_.paths.push_back(std::move(keptPaths_[k]));
    }
    takeFresh(INT_MAX);
    for (const RunEnd& run : runEnds_) runAt_[std::size_t(run.vertex)] = -1;
    keptOutlines_.clear();
    keptPaths_.clear();
    outlineScratch_.clear();
    pathScratch_.clear();
}

// Traces the outline from `start` on through `second` into the scratch lists, the start repeated
// at the end of the indices; returns the number of vertices.
int SurfaceBuilder::FollowOutline(int start, int second) {
    const glm::vec3* const vertices = mesh_.vertices.data();
    int* const outline = traceScratch_.data();
    glm::vec2* const path = pointScratch_.data();
    outline[0] = start;
    path[0] = glm::vec2(vertices[start].x, vertices[start].y);
    int count = 1;
    int previous = start;
    for (int v = second; v != -1; ++count) {
        outline[count] = v;
        path[count] = glm::vec2(vertices[v].x, vertices[v].y);
        Take(v);
        // A boundary vertex has two neighbours, one of them the vertex we came from: then the
        // first untaken one is the other one or none, which needs one look instead of two.
        const VertexLinks& links = links_[v];
        int next;
        if (links.count() == 2 &&
            (links.neighbour[0] == previous || links.neighbour[1] == previous)) {
            const int other = links.neighbour[links.neighbour[0] == previous ? 1 : 0];
            next = IsChecked(other) ? -1 : other;
        } else {
            next = GetConnectedOutlineVertex(v);
        }
        previous = v;
        v = next;
    }
    outline[count] = start;
    return count;
}

// The first boundary neighbour, in the order of the vertex's triangles, that no outline has
// taken yet; -1 for none.
int SurfaceBuilder::GetConnectedOutlineVertex(int vertexIndex) const {
    const VertexLinks& links = links_[vertexIndex];
    for (int k = 0; k < links.count(); ++k) {
        if (!IsChecked(links.neighbour[k])) return links.neighbour[k];
    }
    return -1;
}

}  // namespace dd

#undef DD_HOT_INLINE
