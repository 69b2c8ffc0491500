#pragma once
// TextMesh as world draws: each enabled text on an active object is rasterised (shared_text.h)
// onto a quad that faces the camera, centred on its object, one line `characterSize` world units
// high (times the object's scale), as wide as the text, in its colour, unlit. It is rasterised
// at about the size it shows on screen, in steps of 8 pixels, so a pulsing scale re-rasterises
// rarely. Text behind the camera is left out.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/render_frame.h"

namespace dd {

class Engine;

void AppendWorldText(const Engine& engine, const Camera& camera, glm::ivec2 screenSize,
                     std::vector<WorldDraw>& out);

}  // namespace dd
