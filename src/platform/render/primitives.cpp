/*
 * Builds meshes by appending vertices to a fresh Mesh and then joining them by index. Winding is
 * worked out from positions and normals already stored, so vertices must be in place before the
 * triangles that name them. Round surfaces are grids whose first and last columns coincide, while
 * hard edges come from giving each face its own vertices. Star and gear are flat outlines that are
 * extruded and then fitted to the unit box. An enum value picks a generator at its default detail,
 * either at once or later through the mesh's pending function.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace dd {
namespace {

constexpr float kTau = glm::two_pi<float>();

// Positions, normals and uvs grow together, so one index serves all three arrays. The normal may
// have any length except zero, which normalize cannot turn into a direction.
std::uint32_t AddVertex(Mesh& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(glm::normalize(normal));
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// Adds triangle a, b, c wound so that its front faces the side its vertex normals point to.
// Deriving the order from the normals keeps every generator free of winding bookkeeping.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The cross product is perpendicular to the triangle and its length is twice the area. Its
    // sign depends on the order of b and c, which is what the swap below corrects.
    const glm::vec3 face =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // The limit is on the squared length, so it drops triangles whose doubled area is below about
    // 1e-7. A plain zero test would miss the sphere's lower pole, where the sine of a float pi is
    // about -9e-8 rather than 0.
    if (glm::dot(face, face) < 1e-14f) return;  // a pole's collapsed corner
    const glm::vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // The normals need not match the face exactly; their sum just has to lie on the same side of
    // it. Swapping two corners reverses the winding without moving anything.
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must follow one another around the outline, since the quad is split along a to c.
// Each half is tested separately, so where one edge has shrunk to a pole the other half is still
// drawn.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// Quads over a grid of vertices laid out row after row, `columns` + 1 vertices to a row.
void AddQuadGrid(Mesh& mesh, int rows, int columns) {
    // The grid must start at vertex 0 of the mesh and hold rows + 1 rows, because the last band
    // reaches into the row after it.
    const std::uint32_t row = static_cast<std::uint32_t>(columns + 1);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // With 32 columns a row is 33 vertices, so i = 1, j = 2 gives a = 35 and the quad 35,
            // 36, 69, 68.
            const std::uint32_t a = i * row + j;
            AddQuad(mesh, a, a + 1, a + row + 1, a + row);
        }
    }
}

// A flat polygon with its own vertices, all carrying the face normal.
void AddFlatFace(Mesh& mesh, std::initializer_list<glm::vec3> corners, glm::vec3 outwardHint) {
    std::vector<glm::vec3> points(corners);
    // The first three corners alone set the plane, so there must be at least three, not in one
    // line, and further corners must lie in the same plane. The hint just picks the side, so a
    // rough direction is enough.
    glm::vec3 normal = glm::cross(points[1] - points[0], points[2] - points[0]);
    if (glm::dot(normal, outwardHint) < 0.0f) normal = -normal;
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : points) centre += p;
    centre /= static_cast<float>(points.size());
    // Taken before the corners are added, so it is the index the first of them will get.
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec3& p : points) {
        AddVertex(mesh, p, normal, glm::vec2(p.x + 0.5f, p.y + 0.5f));
    }
    // A fan from the first corner: four corners give the triangles 0, 1, 2 and 0, 2, 3. This
    // covers the face correctly when the outline is convex.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        AddTriangle(mesh, first, first + i, first + i + 1);
    }
}

}  // namespace

// Rows run from the top pole to the bottom one. The column at j = segments repeats the positions
// of j = 0 but has u = 1 instead of 0; sharing those vertices would squeeze the whole texture
// backwards into the last strip.
Mesh MakeSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh mesh;
    for (int i = 0; i <= rings; ++i) {
        const float theta = glm::pi<float>() * static_cast<float>(i) / rings;  // 0 at the top
        for (int j = 0; j <= segments; ++j) {
            const float phi = kTau * static_cast<float>(j) / segments;
            // On a sphere about the origin the unit direction is also the normal, so the position
            // is just this vector times the radius.
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            AddVertex(
                mesh, n * 0.5f, n,
                glm::vec2(static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings));
        }
    }
    AddQuadGrid(mesh, rings, segments);
    return mesh;
}

// The slanted side and the base share no vertices, because their normals differ along the rim and
// sharing them would blur the edge.
Mesh MakeCone(int segments) {
    segments = std::max(segments, 3);
    Mesh mesh;
    const float radius = 0.5f, height = 1.0f;
    // Perpendicular to the slope: going up the side moves by -radius outwards and +height upwards,
    // and (-radius, height) dot (height, radius) is 0. AddVertex brings it to unit length.
    auto sideNormal = [&](float phi) {
        return glm::vec3(std::cos(phi) * height, radius, std::sin(phi) * height);
    };
    for (int j = 0; j < segments; ++j) {
        const float phi0 = kTau * static_cast<float>(j) / segments;
        const float phi1 = kTau * static_cast<float>(j + 1) / segments;
        const float u0 = static_cast<float>(j) / segments;
        const float u1 = static_cast<float>(j + 1) / segments;
        // The apex gets one vertex per side with the middle normal, so the shading stays smooth.
        const std::uint32_t a =
            AddVertex(mesh, {radius * std::cos(phi0), -0.5f, radius * std::sin(phi0)},
                      sideNormal(phi0), {u0, 0.0f});
        const std::uint32_t b =
            AddVertex(mesh, {radius * std::cos(phi1), -0.5f, radius * std::sin(phi1)},
                      sideNormal(phi1), {u1, 0.0f});
        const std::uint32_t apex = AddVertex(
            mesh, {0.0f, 0.5f, 0.0f}, sideNormal((phi0 + phi1) * 0.5f), {(u0 + u1) * 0.5f, 1.0f});
        AddTriangle(mesh, a, b, apex);
    }
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    const std::uint32_t centre = AddVertex(mesh, {0.0f, -0.5f, 0.0f}, down, {0.5f, 0.5f});
    // The rim has segments + 1 vertices, so the last triangle below can use centre + 2 + j without
    // wrapping round.
    for (int j = 0; j <= segments; ++j) {
        const float phi = kTau * static_cast<float>(j) / segments;
        AddVertex(mesh, {radius * std::cos(phi), -0.5f, radius * std::sin(phi)}, down,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int j = 0; j < segments; ++j) AddTriangle(mesh, centre, centre + 1 + j, centre + 2 + j);
    return mesh;
}

// Six faces with four vertices each, 24 in total, so that corners can carry a different normal for
// each face they touch.
Mesh MakeCube() {
    Mesh mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = side;
            glm::vec3 u(0.0f), v(0.0f);
            // u and v are half-edges along the two axes other than the face's own. For axis = 1
            // (y) they run along z and x.
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const glm::vec3 c = normal * 0.5f;
            // The four corners go round the face in order, as AddQuad needs; going a, b, e, d
            // would cross over itself.
            const std::uint32_t a = AddVertex(mesh, c - u - v, normal, {0.0f, 0.0f});
            const std::uint32_t b = AddVertex(mesh, c + u - v, normal, {1.0f, 0.0f});
            const std::uint32_t d = AddVertex(mesh, c + u + v, normal, {1.0f, 1.0f});
            const std::uint32_t e = AddVertex(mesh, c - u + v, normal, {0.0f, 1.0f});
            AddQuad(mesh, a, b, d, e);
        }
    }
    return mesh;
}

// Each facet step adds a four-sided face above the girdle and a triangle down to the culet, and
// the table closes the top. With 8 facets that is 8 * (4 + 3) + 8 = 64 vertices.
Mesh MakeDiamond(int facets) {
    facets = std::max(facets, 3);
    const float girdleY = 0.1f, girdleRadius = 0.5f;
    const float tableY = 0.5f, tableRadius = 0.28f;
    const glm::vec3 culet(0.0f, -0.5f, 0.0f);
    auto ring = [](float radius, float y, float phi) {
        return glm::vec3(radius * std::cos(phi), y, radius * std::sin(phi));
    };
    Mesh mesh;
    std::vector<glm::vec3> table;
    for (int j = 0; j < facets; ++j) {
        const float phi0 = kTau * static_cast<float>(j) / facets;
        const float phi1 = kTau * static_cast<float>(j + 1) / facets;
        const glm::vec3 g0 = ring(girdleRadius, girdleY, phi0);
        const glm::vec3 g1 = ring(girdleRadius, girdleY, phi1);
        const glm::vec3 t0 = ring(tableRadius, tableY, phi0);
        const glm::vec3 t1 = ring(tableRadius, tableY, phi1);
        // Points away from the axis through the middle of the facet. Tilted up for the upper face
        // and down for the lower one, it serves as the side hint for AddFlatFace.
        const glm::vec3 outward = ring(1.0f, 0.0f, (phi0 + phi1) * 0.5f);
        // The girdle edge and the table edge are parallel, so these four corners lie in one plane
        // for any number of facets.
        AddFlatFace(mesh, {g0, g1, t1, t0}, outward + glm::vec3(0.0f, 0.5f, 0.0f));
        AddFlatFace(mesh, {g0, culet, g1}, outward - glm::vec3(0.0f, 0.5f, 0.0f));
        table.push_back(t0);
    }
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
    // The table is level, so its uvs come from x and z; the x and y used by AddFlatFace would give
    // the same v to all its corners.
    for (const glm::vec3& p : table) AddVertex(mesh, p, up, {p.x + 0.5f, p.z + 0.5f});
    for (int j = 1; j + 1 < facets; ++j) AddTriangle(mesh, first, first + j, first + j + 1);
    return mesh;
}

// i walks around the ring and j around the tube. Both ends are repeated, since the surface closes
// in both directions.
Mesh MakeDonut(int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    // The ring's centre line has radius 0.35, so the outer edge is at 0.35 + 0.15 = 0.5 and the
    // hole has radius 0.35 - 0.15 = 0.2.
    const float tube = 0.15f, major = 0.5f - tube;
    Mesh mesh;
    for (int i = 0; i <= segments; ++i) {
        const float u = kTau * static_cast<float>(i) / segments;
        const glm::vec3 centre(major * std::cos(u), major * std::sin(u), 0.0f);
        for (int j = 0; j <= sides; ++j) {
            const float v = kTau * static_cast<float>(j) / sides;
            // v = 0 points away from the middle of the ring, v = pi towards it, and a quarter turn
            // along z.
            const glm::vec3 n(std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v));
            AddVertex(mesh, centre + n * tube, n,
                      {static_cast<float>(i) / segments, static_cast<float>(j) / sides});
        }
    }
    // Rows are ring steps here and columns are tube sides, matching the nesting of the loops
    // above; swapping the arguments would join the wrong vertices.
    AddQuadGrid(mesh, segments, sides);
    return mesh;
}

Mesh MakeQuad() {
    Mesh mesh;
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const std::uint32_t bl = AddVertex(mesh, {-0.5f, -0.5f, 0.0f}, n, {0.0f, 0.0f});
    const std::uint32_t tl = AddVertex(mesh, {-0.5f, 0.5f, 0.0f}, n, {0.0f, 1.0f});
    const std::uint32_t tr = AddVertex(mesh, {0.5f, 0.5f, 0.0f}, n, {1.0f, 1.0f});
    const std::uint32_t br = AddVertex(mesh, {0.5f, -0.5f, 0.0f}, n, {1.0f, 0.0f});
    AddQuad(mesh, bl, tl, tr, br);
    return mesh;
}

namespace {

// A flat profile (anticlockwise in x, y, star-shaped about the origin) pushed `depth` along z.
Mesh MakePrism(const std::vector<glm::vec2>& profile, float depth) {
    // Front and back caps are fans around a centre vertex, which is why the outline may be concave
    // as long as each point can be seen from the origin. The walls get separate vertices to keep
    // the rim sharp.
    Mesh mesh;
    const float h = depth * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 n(0.0f, 0.0f, side);
        const std::uint32_t centre = AddVertex(mesh, {0.0f, 0.0f, side * h}, n, {0.5f, 0.5f});
        // The uvs come straight from the position, so the outline needs no repeated seam vertex
        // and the fan below can wrap to the first point with the modulo.
        for (const glm::vec2& p : profile) AddVertex(mesh, {p.x, p.y, side * h}, n, p + 0.5f);
        const std::uint32_t count = static_cast<std::uint32_t>(profile.size());
        for (std::uint32_t j = 0; j < count; ++j)
            AddTriangle(mesh, centre, centre + 1 + j, centre + 1 + (j + 1) % count);
    }
    for (size_t j = 0; j < profile.size(); ++j) {
        const glm::vec2 a = profile[j], b = profile[(j + 1) % profile.size()];
        const glm::vec2 edge = b - a;
        // For the edge from (0.5, 0) to (0, 0.5) this is (0.5, 0.5), away from the origin. A
        // clockwise outline would turn the walls inside out.
        const glm::vec3 outward(edge.y, -edge.x, 0.0f);  // right of an anticlockwise edge
        AddFlatFace(mesh, {{a.x, a.y, -h}, {b.x, b.y, -h}, {b.x, b.y, h}, {a.x, a.y, h}}, outward);
    }
    return mesh;
}

// Centres the mesh on its bounds and scales it so its largest extent is exactly 1.
Mesh FitUnitBox(Mesh mesh) {
    // Starting values far outside the shapes made here, so the first vertex replaces both. An
    // empty mesh keeps them, which makes the extent negative and ends at the check below.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 size = hi - lo;
    const float extent = std::max({size.x, size.y, size.z});
    if (extent <= 0.0f) return mesh;
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // One factor for the three axes keeps the proportions, so the normals stay correct and need no
    // update.
    for (glm::vec3& p : mesh.positions) p = (p - centre) / extent;
    return mesh;
}

}  // namespace

// The side is two rows of vertices with level normals; each cap then adds its own centre and rim
// with a vertical normal.
Mesh MakeCylinder(int segments) {
    segments = std::max(segments, 3);
    Mesh mesh;
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (float y : {-0.5f, 0.5f}) {
        for (int j = 0; j <= segments; ++j) {
            const float phi = kTau * static_cast<float>(j) / segments;
            const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
            AddVertex(mesh, {0.5f * n.x, y, 0.5f * n.z}, n,
                      {static_cast<float>(j) / segments, y + 0.5f});
        }
    }
    // With 32 segments a row is 33 vertices, so j = 0 joins 0 and 1 below to 34 and 33 above.
    for (std::uint32_t j = 0; j < row - 1; ++j) AddQuad(mesh, j, j + 1, j + 1 + row, j + row);
    for (float y : {-0.5f, 0.5f}) {
        const glm::vec3 n(0.0f, y * 2.0f, 0.0f);
        const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            const float phi = kTau * static_cast<float>(j) / segments;
            AddVertex(mesh, {0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n,
                      {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int j = 0; j < segments; ++j)
            AddTriangle(mesh, centre, centre + 1 + j, centre + 2 + j);
    }
    return mesh;
}

Mesh MakeCapsule(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // An even count puts a row exactly on the equator, where the two halves are split. For
    // example, 3 becomes 4 and row 2 lies at 90 degrees.
    rings += rings % 2;
    const float radius = 0.25f, half = 0.25f;  // half of the straight middle
    Mesh mesh;
    // The rows of the upper cap end at the equator, the lower cap's start there: the two equator
    // rows make the straight band.
    int rows = 0;
    for (int i = 0; i <= rings; ++i) {
        const float theta = glm::pi<float>() * static_cast<float>(i) / rings;
        for (float offset : {half, -half}) {
            // The upper half keeps rows up to the equator and the lower half rows from it, so the
            // equator row passes for both offsets. The upper offset comes first, keeping the rows
            // in order from top to bottom.
            if ((offset > 0 && i > rings / 2) || (offset < 0 && i < rings / 2)) continue;
            for (int j = 0; j <= segments; ++j) {
                const float phi = kTau * static_cast<float>(j) / segments;
                const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                                  std::sin(theta) * std::sin(phi));
                const glm::vec3 p = n * radius + glm::vec3(0.0f, offset, 0.0f);
                // v follows the height rather than the angle, so the texture runs evenly over caps
                // and straight middle.
                AddVertex(mesh, p, n, {static_cast<float>(j) / segments, p.y + 0.5f});
            }
            ++rows;
        }
    }
    // With 16 rings there are 9 + 9 = 18 rows and so 17 bands, one of them the straight middle.
    AddQuadGrid(mesh, rows - 1, segments);
    return mesh;
}

Mesh MakePyramid() {
    Mesh mesh;
    const glm::vec3 apex(0.0f, 0.5f, 0.0f);
    const glm::vec3 base[4] = {
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
    for (int j = 0; j < 4; ++j) {
        const glm::vec3 a = base[j], b = base[(j + 1) % 4];
        // From the centre of the base to the middle of this edge. For j = 0 that is (0, 0, -0.5),
        // and with the lift added below (0, 0.3, -0.5), which is on the outer side of the sloping
        // face.
        const glm::vec3 outward = (a + b) * 0.5f - glm::vec3(0.0f, -0.5f, 0.0f);
        AddFlatFace(mesh, {a, b, apex}, outward + glm::vec3(0.0f, 0.3f, 0.0f));
    }
    AddFlatFace(mesh, {base[0], base[1], base[2], base[3]}, {0.0f, -1.0f, 0.0f});
    return mesh;
}

// Outer and inner points alternate, starting with an outer one straight up; 2 * points steps of pi
// / points make one full turn anticlockwise, as MakePrism requires.
Mesh MakeStar(int points) {
    points = std::max(points, 3);
    std::vector<glm::vec2> profile;
    for (int j = 0; j < points * 2; ++j) {
        const float phi = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(j) / points;
        const float r = j % 2 == 0 ? 0.5f : 0.22f;
        profile.emplace_back(r * std::cos(phi), r * std::sin(phi));
    }
    // Five points span about 0.951 across and 0.905 in height, off centre in y. Fitting centres
    // the star and divides by 0.951, which also takes the depth from 0.3 to about 0.315.
    return FitUnitBox(MakePrism(profile, 0.3f));
}

Mesh MakeGear(int teeth) {
    teeth = std::max(teeth, 3);
    std::vector<glm::vec2> profile;
    // Each tooth: root, rise, top, fall, as quarters of its share of the circle.
    const float radii[4] = {0.38f, 0.5f, 0.5f, 0.38f};
    for (int j = 0; j < teeth; ++j) {
        for (int k = 0; k < 4; ++k) {
            // With ten teeth each has 36 degrees: the first rises from 0 to 9, is flat to 18,
            // falls until 27, and the root runs on to 36, where the next begins.
            const float phi =
                kTau * (static_cast<float>(j) + 0.25f * static_cast<float>(k)) / teeth;
            profile.emplace_back(radii[k] * std::cos(phi), radii[k] * std::sin(phi));
        }
    }
    return FitUnitBox(MakePrism(profile, 0.3f));
}

// The returned mesh has no vertices until its pending function has run, so code that reads
// positions or bounds before that sees nothing.
std::shared_ptr<Mesh> MakePrimitiveWhenDrawn(Primitive kind, float scale) {
    auto mesh = std::make_shared<Mesh>();
    // Kind and scale are captured by value, because the function runs long after this call has
    // returned.
    mesh->pending = [kind, scale](Mesh& out) {
        const std::shared_ptr<Mesh> made = MakePrimitive(kind);
        for (glm::vec3& p : made->positions) p *= scale;
        // The arrays are moved one by one out of the temporary mesh, so these assignments leave
        // the other members of `out`, `pending` among them, as they are.
        out.positions = std::move(made->positions);
        out.normals = std::move(made->normals);
        out.uvs = std::move(made->uvs);
        out.colours = std::move(made->colours);
        out.indices = std::move(made->indices);
        // Comes last, when the new arrays are complete.
        out.MarkChanged();
    };
    return mesh;
}

// There is no default label, so compilers that check enum switches can point out a kind added
// without a case. A value outside the enum ends in the empty mesh at the bottom, not in null.
std::shared_ptr<Mesh> MakePrimitive(Primitive kind) {
    switch (kind) {
        case Primitive::Sphere:
            return std::make_shared<Mesh>(MakeSphere());
        case Primitive::Cone:
            return std::make_shared<Mesh>(MakeCone());
        case Primitive::Cube:
            return std::make_shared<Mesh>(MakeCube());
        case Primitive::Diamond:
            return std::make_shared<Mesh>(MakeDiamond());
        case Primitive::Donut:
            return std::make_shared<Mesh>(MakeDonut());
        case Primitive::Quad:
            return std::make_shared<Mesh>(MakeQuad());
        case Primitive::Cylinder:
            return std::make_shared<Mesh>(MakeCylinder());
        case Primitive::Capsule:
            return std::make_shared<Mesh>(MakeCapsule());
        case Primitive::Pyramid:
            return std::make_shared<Mesh>(MakePyramid());
        case Primitive::Star:
            return std::make_shared<Mesh>(MakeStar());
        case Primitive::Gear:
            return std::make_shared<Mesh>(MakeGear());
    }
    return std::make_shared<Mesh>();
}

namespace {
// Read in both directions by the two lookups below, so names must be unique. A new kind needs an
// entry and a larger count here as well as a case in MakePrimitive.
constexpr std::array<std::pair<Primitive, std::string_view>, 11> kNames{{
    {Primitive::Sphere, "sphere"},
    {Primitive::Cone, "cone"},
    {Primitive::Cube, "cube"},
    {Primitive::Diamond, "diamond"},
    {Primitive::Donut, "donut"},
    {Primitive::Quad, "quad"},
    {Primitive::Cylinder, "cylinder"},
    {Primitive::Capsule, "capsule"},
    {Primitive::Pyramid, "pyramid"},
    {Primitive::Star, "star"},
    {Primitive::Gear, "gear"},
}};
}  // namespace

// The view refers to a string literal and stays valid for the whole run.
std::string_view PrimitiveName(Primitive kind) {
    for (const auto& [k, name] : kNames) {
        if (k == kind) return name;
    }
    return "";
}

// The match is exact and case-sensitive: "cube" is found, "Cube" gives nullopt.
std::optional<Primitive> PrimitiveFromName(std::string_view name) {
    for (const auto& [k, n] : kNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

}  // namespace dd
