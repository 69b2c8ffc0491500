#pragma once
// SurfaceBuilder: the engine-free build behind the MeshGenerator component (mesh_generator.h). It
// turns a density map into the sand surface, its outlines and its collider paths by marching
// squares with linear interpolation. The walls are drawing only and are made from the result when
// drawn (wall_mesh.h).
//
// Every grid point is a corner node; the segment to the point above and the one to the point on
// the right each carry a crossing node where the density crosses isoLevel; every cell of four
// corners is filled with a fan of triangles by which of its corners are solid. The boundary loops
// of the triangle mesh become the outlines and the collider paths.
//
// Numbering is fixed: cells are visited x outer, y inner, and each cell numbers its unnumbered
// nodes in the order it passes them to its fan. So the same map always gives the same vertex list,
// triangle list, outlines and paths.
//
// A build runs after every cut, every frame while the player digs, so the generator keeps its
// buffers and nodes between builds and redoes only what a change of the map can reach, and an
// unchanged map costs one comparison. While the map's outer ring is empty (as cuts keep it) only
// the cells touching a changed value and those right of and above them run again; the rest of
// their columns is copied, renumbered, the columns left of them stand and those right of them
// move as a block; the outlines are patched too: loops away from the rerun cells stand,
// renumbered, the others are traced again through the changed vertices along the runs they kept.
// Otherwise whole cell columns run again and every outline is traced. Every build gives exactly
// the result of a build from scratch.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "terrain/density_map.h"
#include "terrain/terrain_mesh.h"

namespace dd {

class SurfaceBuilder {
public:
    // A grid point is solid sand when its value is at least this.
    static constexpr float isoLevel = 0.7f;

    // The types below name the build's working parts (nodes, cells, grid, triangles) as the
    // algorithm does; callers only need GenerateMesh and mesh().

    // A position that may become a surface vertex.
    struct Node {
        glm::vec3 position{0.0f};  // local frame
        int vertexIndex = -1;      // -1 until a triangle uses the node, then its vertex number
    };

    // A grid point, with the crossing nodes on its segments to the point above and to the right.
    // A crossing sits where the straight line between the two values reaches isoLevel, clamped to
    // the segment. It is only used, and its position only computed, when exactly one of the two
    // points is solid.
    struct ControlNode : Node {
        Node above;
        Node right;
        float surface = 0.0f;  // the grid point's density value
        bool active() const { return surface >= isoLevel; }
    };

    // One cell of four neighbouring corners, with the crossing nodes on its four sides. A view
    // into the SquareGrid; valid until the next build.
    struct Square {
        Square(ControlNode& topLeft, ControlNode& topRight, ControlNode& bottomRight,
               ControlNode& bottomLeft);
        // The same with the configuration already known.
        Square(ControlNode& topLeft, ControlNode& topRight, ControlNode& bottomRight,
               ControlNode& bottomLeft, int configuration);

        ControlNode* topLeft;
        ControlNode* topRight;
        ControlNode* bottomRight;
        ControlNode* bottomLeft;
        Node* centreTop;     // topLeft.right
        Node* centreRight;   // bottomRight.above
        Node* centreBottom;  // bottomLeft.right
        Node* centreLeft;    // bottomLeft.above
        int configuration;   // 8 topLeft + 4 topRight + 2 bottomRight + 1 bottomLeft, if solid
    };

    // The nodes of the latest build, W x H of them, stored column by column, reused by the next.
    class SquareGrid {
    public:
        int width() const { return width_; }
        int height() const { return height_; }
        const ControlNode& node(int x, int y) const { return nodes_[Index(x, y)]; }
        // The cell whose bottom-left corner is grid point (x, y); x < W - 1, y < H - 1.
        Square squares(int x, int y) {
            return Square(nodes_[Index(x, y + 1)], nodes_[Index(x + 1, y + 1)],
                          nodes_[Index(x + 1, y)], nodes_[Index(x, y)]);
        }

    private:
        friend class SurfaceBuilder;
        std::size_t Index(int x, int y) const { return std::size_t(x) * height_ + y; }
        int width_ = 0;
        int height_ = 0;
        std::vector<ControlNode> nodes_;
        std::vector<std::uint8_t> solid_;  // active() of every node, for the cell walk
    };

    // Three vertex indices in winding order. (The generator itself keeps each boundary vertex's
    // two boundary neighbours rather than lists of triangles.)
    struct Triangle {
        Triangle() = default;
        Triangle(int a, int b, int c)
            : vertexIndexA(a), vertexIndexB(b), vertexIndexC(c), vertices{a, b, c} {}
        int operator[](int i) const { return vertices[i]; }
        bool Contains(int vertexIndex) const {
            return vertexIndex == vertexIndexA || vertexIndex == vertexIndexB ||
                   vertexIndex == vertexIndexC;
        }

        int vertexIndexA = -1;
        int vertexIndexB = -1;
        int vertexIndexC = -1;
        std::array<int, 3> vertices{-1, -1, -1};
    };

    // Rebuilds surface, outlines and collider paths from `map` with grid spacing `squareSize` (the
    // region's scale, > 0). Expects the map's outer ring below isoLevel, so that every outline is
    // a closed loop of crossing nodes; other maps build too. A map with fewer than 2 points along
    // an axis gives an empty mesh. The generator keeps a copy of the values to see what the next
    // call changes; the map itself is not referenced after the call. A call with the same values,
    // size and spacing as the last one returns at once and leaves mesh(), revision included, as
    // it was. Buffers take about 70 bytes per grid point and about 60 per vertex made, grow with
    // the mesh and are reused after. Not reentrant; one generator per region.
    void GenerateMesh(const DensityMap& map, float squareSize);

    // The latest build's result; valid until the next GenerateMesh. Empty before the first.
    const TerrainMesh& mesh() const { return mesh_; }

private:
    // An edge that belongs to one triangle only lies on the sand's boundary. Inside a cell those
    // are the fan's sides between two crossings; a side along the cell's border is shared with
    // the neighbour cell, which has the same solid corners there, unless the map ends there. So
    // the generator records each vertex's boundary neighbours cell by cell, in the order they
    // first appear in the vertex's triangles, instead of keeping every triangle of every vertex.
    // A crossing has one such edge in each of its two cells, or one through its cell and one
    // along the map's edge; a corner only has edges along the map's edge, at most two. So every
    // boundary vertex has exactly two boundary neighbours.
    static constexpr int kNeighbourSlots = 2;

    // What the outline tracing needs of a vertex, in 12 bytes.
    struct VertexLinks {
        // Boundary neighbours: first those from the cell column that numbered the vertex, then
        // those from the column after it (the only other one whose cells can use the vertex).
        int neighbour[kNeighbourSlots];
        // Bits 0, 1: a corner of a completely solid cell of the own / next column; no outline
        // starts from or passes such a vertex. Bits 2-3 / 4-5: neighbours from the own / next
        // column. Bits 6 and up: the trace that took the vertex.
        std::uint32_t state;

        int own() const { return int(state >> 2) & 3; }
        int next() const { return int(state >> 4) & 3; }
        int count() const { return own() + next(); }
    };
    static constexpr std::uint32_t kFullOwn = 1, kFullNext = 2, kOwnOne = 4, kNextOne = 16;
    static constexpr std::uint32_t kNextBits = kFullNext | (3u << 4);
    static constexpr int kStampShift = 6;

    struct CellWalk;  // the state of one walk over the cells, kept in registers

    void ResetGrid(int width, int height, float squareSize, int cellColumns);
    void VertexRoom(std::size_t count);
    void WalkRoom(CellWalk& walk, int vertices, int indices);
    void RefreshNodes(const DensityMap& map, float squareSize, int firstColumn, int lastColumn,
                      int firstRow, int lastRow);
    // What a rebuild replaced: old vertices [first, end) became [first, end + shift); those after
    // moved by shift places.
    struct Replaced {
        int first = 0;
        int end = 0;
        int shift = 0;
    };
    Replaced RebuildColumns(int firstColumn, int lastColumn);
    CellWalk WalkColumns(CellWalk walk, int firstColumn, int lastColumn);
    CellWalk WalkRows(CellWalk walk, int x, int firstRow, int lastRow, int columnIndices);
    Replaced RebuildRows(int firstColumn, int lastColumn, int firstRow, int lastRow);
    int Remapped(int v) const;
    void MoveColumnsAfter(int end, int oldEnd, int delta, int oldIndexEnd, int indexDelta);
    void Relink(int from, int to);
    void NoteEdit(int a, int end, int first, int delta, int firstIndex, int indexDelta, int newEnd);
    void MarkChanged(int v, bool after);
    void ClearChanged();
    static void TriangulateSquare(CellWalk& walk, const Square& square, int border);
    static void MeshFromPoints(CellWalk& walk, Node* const* points, const std::uint8_t* slots,
                               int count, int configuration, int border);
    static void AssignVertcis(CellWalk& walk, Node* const* points, const std::uint8_t* slots,
                              int count);
    static void AssignVertex(CellWalk& walk, Node& node, int slot);
    static void CreateTriangle(CellWalk& walk, const Node& a, const Node& b, const Node& c);
    static void AddOutlineNeighbour(CellWalk& walk, int vertexIndex, int neighbour);
    static void MarkFullCorner(CellWalk& walk, int vertexIndex);
    void CalculateMeshOutlines();
    void PatchMeshOutlines(Replaced replaced);
    struct RunEnd;
    void CopyRun(const RunEnd& run, int at);
    template <class T>
    static void Rotate(const T* loop, int count, int at, bool forward, std::vector<T>& out);
    void StartTrace();
    void TraceFrom(int start);
    bool RingEmpty(const DensityMap& map) const;
    int FollowOutline(int start, int second);
    int GetConnectedOutlineVertex(int vertexIndex) const;
    void Take(int vertexIndex) {
        std::uint32_t& state = links_[vertexIndex].state;
        state = (state & ((1u << kStampShift) - 1)) | (traceStamp_ << kStampShift);
        untraced_[std::size_t(vertexIndex) / 64] &= ~(std::uint64_t(1) << (vertexIndex % 64));
    }
    // A lookup rather than a switch: the kinds come in no order a branch could guess.
    Node& NodeAt(std::uint32_t id) {
        ControlNode& point = squareGrid_.nodes_[id >> 2];
        Node* const kinds[4] = {&point, &point.above, &point.right, &point};
        return *kinds[id & 3];
    }
    bool IsChecked(int vertexIndex) const {
        const std::uint32_t state = links_[vertexIndex].state;
        return (state & (kFullOwn | kFullNext)) != 0 || (state >> kStampShift) == traceStamp_;
    }

    SquareGrid squareGrid_;
    TerrainMesh mesh_;

    // What the kept columns were made from.
    DensityMap builtMap_;
    float builtSquareSize_ = 0.0f;
    bool built_ = false;
    // Every point of the map's outer ring is below isoLevel: then every outline is a closed loop
    // of crossings, and a rebuild retraces only the loops through the rebuilt columns.
    bool ringEmpty_ = false;

    // Per cell column x: vertex and index counts before its cells ran (plus the end), and
    // whether the nodes it numbered still carry the numbers of an earlier build (the columns
    // right of a rebuilt stretch move as a block; their nodes are renumbered once they are read).
    std::vector<int> columnVertexStart_;
    std::vector<int> columnIndexStart_;
    std::vector<std::uint8_t> columnRenumbered_;
    // Per cell (x, y), at x * H + y: vertices and indices its column's cells below it made (at
    // y = H - 1: the column's totals). Relative to the column's start, so they move with it.
    std::vector<int> cellVertex_;
    std::vector<int> cellIndex_;

    // What RebuildRows needs along the way: the old numbers of the rerun nodes (by node), the
    // new number of every old vertex from `remapFirst_` to `remapEnd_` (-1: gone), those after
    // moved by `remapShift_`; the copied vertex and index ranges; the links the rerun wrote.
    std::vector<int> oldOfNode_;
    std::vector<std::uint32_t> wOldIds_;
    std::vector<int> remapTable_;
    int remapFirst_ = 0;
    int remapEnd_ = 0;
    int remapShift_ = 0;
    std::vector<std::pair<int, int>> copied_;
    std::vector<std::array<int, 3>> copiedIndices_;  // scratch place, old place, count
    std::vector<int> walkWritten_;
    std::vector<int> writtenScratch_;
    // Per vertex, before and after the rebuild: its boundary neighbours may have changed (it is
    // a rerun cell's, or lies on one's side); and the vertices so marked.
    std::vector<std::uint8_t> changedOld_;
    std::vector<std::uint8_t> changedNew_;
    std::vector<int> markedOld_;
    std::vector<int> markedNew_;

    // Per vertex: the node it was made from (an index, so that a copy of the generator is whole),
    // and its links. One bit per vertex in linked_: it
    // has boundary neighbours (or had; a stale bit only costs a look).
    std::vector<std::uint32_t> vertexNode_;  // grid index * 4 + 0 point, 1 above, 2 right
    std::vector<VertexLinks> links_;
    std::vector<std::uint64_t> linked_;
    std::uint32_t traceStamp_ = 0;

    // Where a walk writes before its output moves into place.
    std::vector<glm::vec3> vertexScratch_;
    std::vector<int> indexScratch_;
    std::vector<std::uint32_t> nodeScratch_;
    std::vector<VertexLinks> linksScratch_;
    std::vector<VertexLinks> savedLinks_;
    std::vector<std::uint64_t> bitScratch_;
    std::vector<std::uint64_t> untraced_;  // linked_ during a trace, less the traced vertices
    std::vector<int> traceScratch_;        // the outline being traced
    std::vector<glm::vec2> pointScratch_;  // and its path

    // Emptied lists kept for their capacity.
    std::vector<std::vector<int>> spareOutlines_;
    std::vector<std::vector<glm::vec2>> sparePaths_;
    // The outlines and paths of a patch, before they replace the old ones.
    std::vector<std::vector<int>> outlineScratch_;
    std::vector<std::vector<glm::vec2>> pathScratch_;
    std::vector<std::vector<int>> keptOutlines_;  // the old ones, while a patch sorts them
    std::vector<std::vector<glm::vec2>> keptPaths_;
    std::vector<std::uint8_t> touched_;  // per old outline: it runs through rebuilt columns
    // An end of a run of kept vertices along an old outline: `length` vertices from place `from`
    // in steps of `step` (+1 or -1, round the loop); `vertex` is the new number of the first.
    struct RunEnd {
        int vertex;
        int outline;
        int from;
        int length;
        int step;
    };
    std::vector<RunEnd> runEnds_;
    std::vector<int> runAt_;      // per vertex: the run end it is, or -1
    std::vector<int> rebuiltAt_;  // places of rebuilt vertices along one old outline
};

}  // namespace dd
