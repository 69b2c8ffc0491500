#pragma once
// Turns the loaded scenes into a RenderFrame: the main camera, every enabled MeshRenderer with its
// MeshFilter mesh, then the interface canvas on top. Pure data: no GL here, so it runs (and is
// tested) headless too.
#include <glm/vec2.hpp>

#include "platform/render/render_frame.h"

namespace dd {

class Engine;

RenderFrame BuildRenderFrame(Engine& engine, glm::ivec2 screenSize);

}  // namespace dd
