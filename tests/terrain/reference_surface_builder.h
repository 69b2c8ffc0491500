/*
 * Turns a density map into a triangle mesh by marching squares, then traces the outlines of the
 * solid and raises wall quads along them. GenerateMesh runs the stages in order: node grid,
 * triangles, outlines, walls and paths. Neighbouring squares share their edge nodes, and a node
 * gets its vertex index at first use, so the order of visiting squares fixes the numbering.
 * Triangulation also fills triangleDictionary and checkedVertices, which outline tracing reads, so
 * it must be finished before tracing starts.
 */
#pragma once
// The surface builder written the plain way: a node object per grid point, hash containers, and
// everything made anew by every build. Slow on purpose; the tests hold the real SurfaceBuilder to
// its results vertex for vertex and the benchmark measures the real one against it.
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "terrain/density_map.h"
#include "terrain/terrain_mesh.h"

namespace dd::reference {

class SurfaceBuilder {
public:
    // A grid point with this value or more is solid; on edges between a solid and an empty point,
    // the surface crosses where the interpolated density equals it.
    static constexpr float isoLevel = 0.7f;

    struct Node {
        explicit Node(glm::vec3 position) : position(position) {}
        glm::vec3 position;
        // Stays -1 until a polygon first uses the node. Squares that share the node then find the
        // same index, which is what joins their triangles.
        int vertexIndex = -1;
    };

    // A grid point that owns the crossing nodes on the edges going up and right from it. Each grid
    // edge thus has one owner, and the squares on both sides of it refer to the same node.
    struct ControlNode : Node {
        ControlNode(glm::vec3 position, float surface, float r, float u, float squareSize)
            : Node(position), surface(surface) {
            // Fraction of the edge at which the density reaches isoLevel. From 1 here to 0 above
            // it is (0.7 - 1) / (0 - 1) = 0.3, so with squares of 0.25 the node lies 0.075 above
            // this point.
            const float tUp = Ratio(isoLevel - surface, u - surface);
            const float tRight = Ratio(isoLevel - surface, r - surface);
            above =
                std::make_shared<Node>(position + glm::vec3(0.0f, squareSize * Clamp(tUp), 0.0f));
            right = std::make_shared<Node>(position +
                                           glm::vec3(squareSize * Clamp(tRight), 0.0f, 0.0f));
        }
        bool active() const { return surface >= isoLevel; }

        std::shared_ptr<Node> above;
        std::shared_ptr<Node> right;
        float surface;

    private:
        // Equal values give no crossing; that node is never used, so any position serves.
        static float Ratio(float num, float den) { return den != 0.0f ? num / den : 0.0f; }
        // When both ends of an edge are on the same side of isoLevel the ratio can leave 0..1:
        // from 1 to 0.9 it is about 3. Triangulation uses no such node; clamping just keeps it on
        // the edge.
        static float Clamp(float t) {
            if (t < 0.0f) return 0.0f;
            if (t > 1.0f) return 1.0f;
            return t;
        }
    };

    struct Square {
        Square(std::shared_ptr<ControlNode> tl, std::shared_ptr<ControlNode> tr,
               std::shared_ptr<ControlNode> br, std::shared_ptr<ControlNode> bl)
            : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl) {
            // Each crossing is taken from the corner that owns it: the lower corner for the
            // vertical edges, the left one for the horizontal edges.
            centreTop = topLeft->right;
            centreRight = bottomRight->above;
            centreBottom = bottomLeft->right;
            centreLeft = bottomLeft->above;
            // One bit per solid corner, clockwise from the top left as 8, 4, 2, 1. A square with
            // only its bottom corners solid gets 2 + 1 = 3, the case label in TriangulateSquare.
            if (topLeft->active()) configuration += 8;
            if (topRight->active()) configuration += 4;
            if (bottomRight->active()) configuration += 2;
            if (bottomLeft->active()) configuration += 1;
        }
        std::shared_ptr<ControlNode> topLeft, topRight, bottomRight, bottomLeft;
        std::shared_ptr<Node> centreTop, centreRight, centreBottom, centreLeft;
        int configuration = 0;
    };

    struct SquareGrid {
        // Makes w x h nodes and (w - 1) x (h - 1) squares, indexed by the grid point at their
        // bottom left. All nodes must exist before the first square is made, since a square reads
        // the nodes of the next column and row.
        SquareGrid(const DensityMap& map, float squareSize, float isoLevel) {
            (void)isoLevel;  // the nodes compare against the class constant
            const int w = map.width;
            const int h = map.height;
            std::vector<std::vector<std::shared_ptr<ControlNode>>> nodes(
                w, std::vector<std::shared_ptr<ControlNode>>(h));
            for (int x = 0; x < w; ++x) {
                for (int y = 0; y < h; ++y) {
                    // Centres the grid points on the origin: with 30 columns of 0.25, the first
                    // lies at 0.125 - 3.75 = -3.625 and the last at 3.625.
                    const glm::vec3 position(
                        float(x) * squareSize + squareSize / 2.0f - float(w) * squareSize / 2.0f,
                        float(y) * squareSize + squareSize / 2.0f - float(h) * squareSize / 2.0f,
                        0.0f);
                    // Past the last column or row the neighbour counts as empty. The nodes made
                    // from these values are taken by no square; the test only keeps the lookup
                    // inside the map.
                    const float r = x < w - 1 ? map(x + 1, y) : 0.0f;
                    const float u = y < h - 1 ? map(x, y + 1) : 0.0f;
                    nodes[x][y] =
                        std::make_shared<ControlNode>(position, map(x, y), r, u, squareSize);
                }
            }
            for (int x = 0; x + 1 < w; ++x) {
                squares.emplace_back();
                for (int y = 0; y + 1 < h; ++y) {
                    squares[x].emplace_back(nodes[x][y + 1], nodes[x + 1][y + 1], nodes[x + 1][y],
                                            nodes[x][y]);
                }
            }
        }
        std::vector<std::vector<Square>> squares;
    };

    struct Triangle {
        // The indices are stored twice, by name for Contains and as an array for operator[], so
        // both copies must agree.
        Triangle(int a, int b, int c) : vertexIndexA(a), vertexIndexB(b), vertexIndexC(c) {
            vertices[0] = a;
            vertices[1] = b;
            vertices[2] = c;
        }
        int operator[](int i) const { return vertices[i]; }
        bool Contains(int v) const {
            return v == vertexIndexA || v == vertexIndexB || v == vertexIndexC;
        }
        int vertexIndexA, vertexIndexB, vertexIndexC;
        int vertices[3];
    };

    // Read while the walls are built inside GenerateMesh, so a new value shows only after the next
    // build.
    float wallHeight = 0.5f;
    std::unique_ptr<SquareGrid> squareGrid;
    // For each vertex index, the triangles touching it in the order they were made. That order
    // decides which neighbour an outline follows first.
    std::unordered_map<int, std::vector<Triangle>> triangleDictionary;
    std::vector<std::vector<int>> outlines;
    // Vertices that outline tracing passes over: corners of fully solid squares, and those already
    // placed on an outline.
    std::unordered_set<int> checkedVertices;
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    std::vector<std::vector<glm::vec2>> paths;
    std::vector<glm::vec3> wallVertices;
    std::vector<int> wallTriangles;

    void GenerateMesh(const DensityMap& map, float squareSize) {
        triangleDictionary.clear();
        outlines.clear();
        checkedVertices.clear();
        squareGrid = std::make_unique<SquareGrid>(map, squareSize, isoLevel);
        vertices = {};
        triangles = {};
        // Column by column, upwards within each column. Another order would give the same shape
        // with other vertex numbers, and comparisons by index would fail.
        for (int x = 0; x + 1 < map.width; ++x) {
            for (int y = 0; y + 1 < map.height; ++y) TriangulateSquare(squareGrid->squares[x][y]);
        }
        CreateWallMesh();
    }

    // The result in the shape the real generator hands out (the walls are the drawing code's).
    TerrainMesh Result() const {
        TerrainMesh mesh;
        mesh.vertices = vertices;
        mesh.triangles = triangles;
        mesh.outlines = outlines;
        mesh.paths = paths;
        return mesh;
    }

private:
    using NodePtr = std::shared_ptr<Node>;

    // Each case lists its polygon clockwise, with y pointing up. The first point is the pivot of
    // the triangle fan, so starting elsewhere would change both the triangles and the vertex
    // numbering.
    void TriangulateSquare(const Square& s) {
        const NodePtr tl = s.topLeft, tr = s.topRight, br = s.bottomRight, bl = s.bottomLeft;
        const NodePtr ct = s.centreTop, cr = s.centreRight, cb = s.centreBottom, cl = s.centreLeft;
        switch (s.configuration) {
            case 0:
                break;
            case 1:
                MeshFromPoints({cb, bl, cl});
                break;
            case 2:
                MeshFromPoints({cr, br, cb});
                break;
            case 3:
                MeshFromPoints({cr, br, bl, cl});
                break;
            case 4:
                MeshFromPoints({ct, tr, cr});
                break;
            case 5:
                // Two solid corners on a diagonal are joined into one six-sided polygon, not cut
                // into two separate triangles; case 10 does the same.
                MeshFromPoints({ct, tr, cr, cb, bl, cl});
                break;
            case 6:
                MeshFromPoints({ct, tr, br, cb});
                break;
            case 7:
                MeshFromPoints({ct, tr, br, bl, cl});
                break;
            case 8:
                MeshFromPoints({tl, ct, cl});
                break;
            case 9:
                MeshFromPoints({tl, ct, cb, bl});
                break;
            case 10:
                MeshFromPoints({tl, ct, cr, br, cb, cl});
                break;
            case 11:
                MeshFromPoints({tl, ct, cr, br, bl});
                break;
            case 12:
                MeshFromPoints({tl, tr, cr, cl});
                break;
            case 13:
                MeshFromPoints({tl, tr, cr, cb, bl});
                break;
            case 14:
                MeshFromPoints({tl, tr, br, cb, cl});
                break;
            case 15:
                MeshFromPoints({tl, tr, br, bl});
                // The corners of a full square have solid surface all round them, so tracing can
                // skip them. This relies on the map's outer ring being empty: a solid point on the
                // map's border would itself lie on an outline. The indices are valid only after
                // MeshFromPoints has assigned them.
                checkedVertices.insert(tl->vertexIndex);
                checkedVertices.insert(tr->vertexIndex);
                checkedVertices.insert(br->vertexIndex);
                checkedVertices.insert(bl->vertexIndex);
                break;
        }
    }

    // Fans out from the first point, which suits the convex polygons passed in: n points give n -
    // 2 triangles, so five points give 0-1-2, 0-2-3 and 0-3-4. Indices must be assigned first, as
    // CreateTriangle copies them.
    void MeshFromPoints(const std::vector<NodePtr>& points) {
        AssignVertcis(points);
        if (points.size() >= 3) CreateTriangle(points[0], points[1], points[2]);
        if (points.size() >= 4) CreateTriangle(points[0], points[2], points[3]);
        if (points.size() >= 5) CreateTriangle(points[0], points[3], points[4]);
        if (points.size() >= 6) CreateTriangle(points[0], points[4], points[5]);
    }

    void AssignVertcis(const std::vector<NodePtr>& points) {
        for (const NodePtr& point : points) {
            if (point->vertexIndex == -1) {
                point->vertexIndex = int(vertices.size());
                vertices.push_back(point->position);
            }
        }
    }

    void CreateTriangle(const NodePtr& a, const NodePtr& b, const NodePtr& c) {
        triangles.push_back(a->vertexIndex);
        triangles.push_back(b->vertexIndex);
        triangles.push_back(c->vertexIndex);
        const Triangle triangle(a->vertexIndex, b->vertexIndex, c->vertexIndex);
        AddTriangleToDictionary(triangle.vertexIndexA, triangle);
        AddTriangleToDictionary(triangle.vertexIndexB, triangle);
        AddTriangleToDictionary(triangle.vertexIndexC, triangle);
    }

    void AddTriangleToDictionary(int vertexIndexKey, const Triangle& triangle) {
        triangleDictionary[vertexIndexKey].push_back(triangle);
    }

    // An outline repeats its first vertex at the end, so neighbouring pairs cover the whole loop
    // while each path point is stored once. Four corners make five entries, hence four quads, 16
    // wall vertices, 24 indices and four path points.
    void CreateWallMesh() {
        CalculateMeshOutlines();
        wallVertices = {};
        wallTriangles = {};
        paths.assign(outlines.size(), {});
        std::vector<glm::vec2> points;
        for (std::size_t k = 0; k < outlines.size(); ++k) {
            const std::vector<int>& outline = outlines[k];
            points.clear();
            for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
                const glm::vec3 a = vertices[outline[i]];
                const glm::vec3 b = vertices[outline[i + 1]];
                const int s = int(wallVertices.size());
                wallVertices.push_back(a);
                wallVertices.push_back(b);
                wallVertices.push_back(a + glm::vec3(0.0f, 0.0f, wallHeight));
                wallVertices.push_back(b + glm::vec3(0.0f, 0.0f, wallHeight));
                // The quad's vertices are s = a, s + 1 = b, and s + 2 and s + 3 the same two
                // shifted by wallHeight in z. The first quad gives the triangles 0, 2, 3 and 3, 1,
                // 0.
                for (int index : {s, s + 2, s + 3, s + 3, s + 1, s}) wallTriangles.push_back(index);
                points.emplace_back(a.x, a.y);
            }
            paths[k] = points;
        }
    }

    // Starts an outline at the lowest-numbered vertex not yet checked that has an outline edge to
    // another unchecked vertex.
    void CalculateMeshOutlines() {
        for (int v = 0; v < int(vertices.size()); ++v) {
            if (checkedVertices.count(v)) continue;
            const int w = GetConnectedOutlineVertex(v);
            if (w == -1) continue;
            // Marked before following, so that the walk cannot step back onto its start; it stops
            // at the last new vertex, and the start is then appended once to close the loop.
            checkedVertices.insert(v);
            outlines.push_back({v});
            FollowOutline(w, int(outlines.size()) - 1);
            outlines.back().push_back(v);
        }
    }

    // Each vertex is marked before the search for the next one, so the walk cannot turn back, and
    // it must end because every step uses up an unchecked vertex.
    void FollowOutline(int vertexIndex, int outlineIndex) {
        for (int v = vertexIndex; v != -1; v = GetConnectedOutlineVertex(v)) {
            outlines[outlineIndex].push_back(v);
            checkedVertices.insert(v);
        }
    }

    // Returns the first unchecked neighbour, in triangle order, that is joined by an outline edge,
    // or -1 if there is none.
    int GetConnectedOutlineVertex(int vertexIndex) {
        for (const Triangle& triangle : triangleDictionary[vertexIndex]) {
            for (int j = 0; j < 3; ++j) {
                const int w = triangle[j];
                if (w != vertexIndex && !checkedVertices.count(w) &&
                    IsOutlineEdge(vertexIndex, w)) {
                    return w;
                }
            }
        }
        return -1;
    }

    // An edge inside the surface belongs to two triangles, one on the outline to a single one.
    // Counting can therefore stop at the second triangle that holds both vertices.
    bool IsOutlineEdge(int vertexA, int vertexB) {
        int shared = 0;
        for (const Triangle& triangle : triangleDictionary[vertexA]) {
            if (triangle.Contains(vertexB)) {
                if (++shared > 1) break;
            }
        }
        return shared == 1;
    }
};

}  // namespace dd::reference
