/*
 * Runs a small particle list: each update moves and ages the crumbs, drops the expired ones, then
 * adds new ones if sand was cut. Build draws the list as it stands at the draw. New crumbs join at
 * the back, so the front is the oldest.
 */
#include "gameplay/dig_crumbs.h"

#include <algorithm>
#include <cmath>

#include "gameplay/build_when_drawn.h"
#include "gameplay/level_theme.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/mesh_filter.h"
#include "terrain/digging.h"

namespace {
constexpr float kGravity = -11;
}

void DigCrumbs::Update() {
    const float dt = dd::Time::deltaTime();
    for (Crumb& c : crumbs_) {
        c.velocity.y += kGravity * dt;
        c.at += c.velocity * dt;
        c.age += dt;
    }
    // Dropping expired crumbs before the mesh is built keeps the fade there above zero.
    std::erase_if(crumbs_, [this](const Crumb& c) { return c.age >= life; });
    auto* cutter = GetComponent<Cutter>();
    if (cutter && cutter->cutSand && maxCrumbs > 0) {
        // Carries fractions between frames: at 45 a second and 60 frames a second 0.75 is added
        // each frame, giving 0, 1, 1 and 1 crumbs over four frames.
        owed_ += perSecond * dt;
        const glm::vec2 centre(transform().position());
        const float hole = cutter->radius * reach;
        for (; owed_ >= 1; owed_ -= 1) {
            const float a = dice_.Range(0, 6.2831853f);
            Crumb c;
            c.at = centre + glm::vec2(std::cos(a), std::sin(a)) * hole;
            // The sideways speed takes the sign of the cosine, so crumbs leave the hole outward;
            // the upward part is positive all round the edge.
            c.velocity = {std::cos(a) * dice_.Range(0.4f, 1.4f), dice_.Range(0.5f, 2.2f)};
            c.shade = dice_.Next();
            if (int(crumbs_.size()) >= maxCrumbs) crumbs_.erase(crumbs_.begin());
            crumbs_.push_back(c);
        }
    } else {
        // A leftover fraction is not carried into the next stroke.
        owed_ = 0;
    }
    BuildWhenDrawn(mesh.get(), this, [](DigCrumbs& d, dd::Mesh& out) { d.Build(out); });
}

void DigCrumbs::Build(dd::Mesh& out) {
    out.Clear();
    const ThemePalette& p = LevelTheme::CurrentPalette();
    float depth = -0.12f;
    for (const Crumb& c : crumbs_) {
        const float fade = 1 - c.age / std::max(life, 1e-3f);
        const dd::Color colour =
            soft_shapes::Faded(soft_shapes::Mix(p.sand, p.sandWall, c.shade), fade);
        // One shade sets both colour and size: at size 0.13 the radius runs from 0.039 at shade 0
        // to 0.065 at shade 1.
        const float r = size * (0.6f + 0.4f * c.shade) / 2;
        soft_shapes::Ellipse(out, c.at, {r, r}, depth -= 1e-4f, colour, 0.3f, 8);
    }
    soft_shapes::Finish(out);
}
