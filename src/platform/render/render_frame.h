#pragma once
// Everything one frame draws, as plain data filled by the game side and handed to a renderer.
// The frame holds shared_ptrs, so meshes and images stay alive while it exists; nothing in it
// is retained by the renderer past the Draw call (its GPU copies only watch the originals).
//
// Order: clear, then world draws (depth tested, in list order), then canvas draws on top in
// painter's order (later draws cover earlier ones, no depth test).
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace dd {

// One directional light plus ambient, in world space.
struct Lighting {
    glm::vec3 direction{0.35f, -0.55f, 1.0f};  // the way the light travels; need not be unit
    glm::vec3 colour{1.0f};
    float ambient = 0.45f;  // share of the colour a surface keeps when facing away from the light
};

struct WorldDraw {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model{1.0f};   // local to world
    glm::vec4 colour{1.0f};  // multiplied with vertex colours and the texture; alpha blends
    bool lit = true;         // false: drawn in its flat colour (sand faces, sprites)
    std::shared_ptr<const Image> texture;  // optional, sampled with the mesh uvs
    bool twoSided = false;  // false: the back faces (counter-clockwise as seen) are culled
    float grain = 0.0f;     // 0..1: sand grain and strata from the world position (material.h)
    float shine = 0.0f;     // 0..1: the light's glint on a lit draw (material.h)
};

// A rectangle on the canvas (1080 x 1920 units, origin top-left, y down; see canvas_fit.h).
struct CanvasDraw {
    glm::vec2 position{0.0f};            // top-left corner before rotation, canvas units
    glm::vec2 size{0.0f};                // canvas units
    float rotationDegrees = 0.0f;        // counter-clockwise as seen, about the pivot
    glm::vec2 pivot{0.5f};               // 0..1 across the rect, (0, 0) its top-left corner
    glm::vec4 colour{1.0f};              // multiplied with the image; alpha blends
    std::shared_ptr<const Image> image;  // optional; none draws a solid rect
    glm::vec2 uvMin{0.0f};  // image part to show, (0, 0) the image's bottom-left corner
    glm::vec2 uvMax{1.0f};
    // Horizontal fill from the left, 0..1 (bars): only that share of the rect and of the uv
    // range is drawn; the rest stays uncovered.
    float fill = 1.0f;
};

struct RenderFrame {
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};
    Camera camera;
    Lighting lighting;
    std::vector<WorldDraw> world;
    std::vector<CanvasDraw> canvas;
};

}  // namespace dd
