#pragma once
// Turns the loaded scenes into a RenderFrame, as plain data: no GL here, so it runs (and is
// tested) headless too. Only text needs SDL_ttf, started the first time a frame shows some.
//
//   camera      the main camera (SceneCamera::main: the first enabled camera on an active object
//               tagged "MainCamera"), its pose, field of view, clip planes and background colour;
//               without one, the default camera and a black background
//   world       every enabled MeshRenderer on an active object with a MeshFilter mesh, in its
//               material's colour, lit, two-sided and texture (no material: white, lit); opaque
//               ones first in hierarchy order, then the see-through ones by sortingOrder; then
//               the world text (ui/world_text.h) and the particles (anim/particle_draws.h)
//   canvas      every interface element in drawing order (ui/canvas_draws.h)
//
// `screenSize` is the drawable size in pixels: text is rasterised for it. Main thread. Reads the
// scene only; the returned frame shares meshes and images with it.
#include <glm/vec2.hpp>

#include "platform/render/render_frame.h"

namespace dd {

class Engine;

RenderFrame BuildRenderFrame(Engine& engine, glm::ivec2 screenSize);

}  // namespace dd
