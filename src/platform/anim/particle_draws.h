#pragma once
// Particle bursts as world draws: one small quad (flat, two-sided) or cube (lit) per living
// particle of every active, enabled ParticleSystem, `size` world units across, turned by its
// spin, in its colour with the alpha faded by its age. Reads the particles only.
#include <vector>

#include "platform/render/render_frame.h"

namespace dd {

class Engine;

void AppendParticleDraws(const Engine& engine, std::vector<WorldDraw>& out);

}  // namespace dd
