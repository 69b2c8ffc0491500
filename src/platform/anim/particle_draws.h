#pragma once
// Particle bursts as world draws: one small quad (flat, two-sided) or cube (lit) per living
// particle of every active, enabled ParticleSystem, `size` world units across, turned by its
// spin, in its colour with the alpha faded by its age. Reads the particles only. Systems marked
// `overlay` are drawn on the canvas instead: over the canvases sorted at or below
// kOverlayParticleOrder (a scene's own, with its result panel's dim layer), under those above it
// (pop-up layers and the ad layer, which are always on top).
#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/render_frame.h"

namespace dd {

class Engine;

inline constexpr int kOverlayParticleOrder = 0;

void AppendParticleDraws(const Engine& engine, std::vector<WorldDraw>& out);
// The overlay systems' particles as canvas rects where `camera` shows them on a screen of
// `screenSize` pixels, the same size on screen as a world draw would be. Quads only: a cube
// particle is drawn as its face.
void AppendOverlayParticleDraws(const Engine& engine, const Camera& camera, glm::vec2 screenSize,
                                std::vector<CanvasDraw>& out);

}  // namespace dd
