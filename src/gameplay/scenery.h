#pragma once
// The scene round a level's sand, drawn in code in the current theme's palette
// (LevelTheme::CurrentPalette): a sky that blends from the screen's top to its bottom, soft shapes
// in it at two depths that move less than the camera does (the far ones least), the floor under
// the sand the goal container stands on, and the edges that tie the sand and the frame into one
// picture (a lit line along the inner faces of the side frame, a lit lip where the sand's top meets
// the air, the shade under the sand's bottom).
//
// The meshes are built when first drawn, and again after the palette changes, so a headless run
// builds none; the shapes come from a generator of their own (soft_shapes::Dice), never the game's.
// The level's extent (sand top and bottom, the container's floor) is read from the scene at Start:
// the regions (RegionGenerator), the goal container (Finish, its "Box/Bottom") and the side frame
// ("Environment/Frame Left"), so a level the
// generator or the editor made needs nothing of its own. Sits on an object at the world's origin;
// the layers are its children.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace dd {
class MeshFilter;
struct Mesh;
}  // namespace dd
class RegionGenerator;

class Scenery : public dd::Component {
public:
    // ---- set in the scene ----
    dd::Ref<dd::MeshFilter> sky;    // follows the camera whole: the blend stays on the screen
    dd::Ref<dd::MeshFilter> far;    // follows `farFollow` of the camera's moves
    dd::Ref<dd::MeshFilter> near;   // follows `nearFollow`
    dd::Ref<dd::MeshFilter> floor;  // stays with the level, as do the edges
    dd::Ref<dd::MeshFilter> edges;
    float farFollow = 0.85f;  // 0..1: 1 stays on the screen, 0 stays with the sand
    float nearFollow = 0.6f;
    float frameInner = 4.85f;  // x of the side frame's inner faces (either side)

    // ---- read at Start ----
    float sandTop = 0, sandBottom = 0;       // world y
    float floorTop = -10;                    // world y of the floor the goal container stands on
    float cameraTop = 0;                     // the camera's height at the start
    float frameTop = 30, frameBottom = -60;  // world y of the side frame's ends

    void Start() override;
    void LateUpdate() override;

private:
    void Follow();
    void Plan(std::uint64_t revision);
    void BuildSky(dd::Mesh& mesh);
    void BuildLayer(dd::Mesh& mesh, float follow, bool isFar);
    void BuildFloor(dd::Mesh& mesh);
    void BuildEdges(dd::Mesh& mesh);
    std::uint64_t planned_ = ~std::uint64_t(0);  // the palette revision the meshes were made for
    dd::Ref<RegionGenerator> top_, bottom_;      // the highest and lowest region
    std::vector<std::uint8_t> edgeRows_;         // the sand at the top and bottom rows, as built
    float cameraZ_ = -10;
};
