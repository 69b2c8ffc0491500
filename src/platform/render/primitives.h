#pragma once
// Shapes generated in code, with normals and uvs, each centred on the origin and fitting a unit
// box: its largest extent is exactly 1 (a sphere of diameter 1, a cube of edge 1). Fronts face
// outwards (clockwise as seen from outside, see mesh.h); the quad faces the default camera.
//
//   sphere   diameter 1
//   cone     base diameter 1 at y = -0.5, apex at y = +0.5
//   cube     edge 1, flat faces
//   diamond  a cut gem, point down: girdle diameter 1, flat facets, y from -0.5 to 0.5
//   donut    torus around the z axis (its hole faces the camera), outer diameter 1, tube 0.3
//   quad     1 x 1 in the plane z = 0, normal (0, 0, -1), uv (0, 0) at its bottom-left
//   cylinder upright, diameter 1, height 1
//   capsule  upright pill, height 1, diameter 0.5
//   pyramid  square base of edge 1 at y = -0.5, apex at y = +0.5, flat faces
//   star     five-pointed star facing the camera (profile in x, y), 0.3 deep, flat faces
//   gear     a cog of ten teeth facing the camera, 0.3 deep, flat faces
#include <memory>
#include <optional>
#include <string_view>

#include "platform/render/mesh.h"

namespace dd {

enum class Primitive {
    Sphere,
    Cone,
    Cube,
    Diamond,
    Donut,
    Quad,
    Cylinder,
    Capsule,
    Pyramid,
    Star,
    Gear
};

// Detail: segments around, rings (or tube sides) along; values below the minimum are raised to it.
Mesh MakeSphere(int segments = 32, int rings = 16);  // min 3, 2
Mesh MakeCone(int segments = 32);                    // min 3
Mesh MakeCube();
Mesh MakeDiamond(int facets = 8);                   // min 3
Mesh MakeDonut(int segments = 40, int sides = 16);  // min 3, 3
Mesh MakeQuad();
Mesh MakeCylinder(int segments = 32);                 // min 3
Mesh MakeCapsule(int segments = 32, int rings = 16);  // min 3, 2 (rounded up to even)
Mesh MakePyramid();
Mesh MakeStar(int points = 5);  // min 3
Mesh MakeGear(int teeth = 10);  // min 3

// A new mesh of that kind at the default detail.
std::shared_ptr<Mesh> MakePrimitive(Primitive kind);
// The same, `scale` times as large, made by Mesh::Prepare (the first draw): empty until then, so
// that runs which never draw never make it.
std::shared_ptr<Mesh> MakePrimitiveWhenDrawn(Primitive kind, float scale = 1.0f);

// "sphere", "cone", "cube", "diamond", "donut", "quad", "cylinder", "capsule", "pyramid", "star",
// "gear" (the names scene files use).
std::string_view PrimitiveName(Primitive kind);
std::optional<Primitive> PrimitiveFromName(std::string_view name);

}  // namespace dd
