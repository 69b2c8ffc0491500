/*
 * Compares each ball's state with the one remembered from the last frame to find those that have
 * just woken, then recolours materials and collects marks. LateUpdate does this every frame and
 * replaces the remembered list with one holding only the balls found now. Build turns the
 * collected marks into a mesh later, at the draw, which is why they are kept in a member.
 */
#include "gameplay/ball_look.h"

#include <algorithm>
#include <cmath>

#include "gameplay/ball.h"
#include "gameplay/build_when_drawn.h"
#include "gameplay/soft_shapes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/components2d.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"

using soft_shapes::Faded;

namespace {
constexpr float kStill = 3.0f;  // world units a second at which the shadow is gone
}

float BallLook::Breath(double time, float phase) const {
    if (breathPeriod <= 0) return 1;
    const double turn = time / double(breathPeriod) + double(phase);
    // Whole turns are dropped while still in double, so the sine keeps its precision as time
    // grows. With period 2.8, depth 0.14 and phase 0, 0.7 s is a quarter turn and gives 1.14; 2.1
    // s gives 0.86.
    return 1 + breathDepth * float(std::sin(6.283185307 * (turn - std::floor(turn))));
}

void BallLook::LateUpdate() {
    const double now = dd::Time::time();
    const float dt = dd::Time::deltaTime();
    const std::vector<Ball*> balls = dd::FindObjectsOfType<Ball>();
    std::vector<Tracked> next;
    next.reserve(balls.size());
    marks_.clear();
    for (Ball* b : balls) {
        dd::ObjectRef ref(&b->gameObject());
        // The balls come in the same order frame after frame: look where this one was first.
        const size_t i = next.size();
        auto it = i < tracked_.size() && tracked_[i].ball == ref
                      ? tracked_.begin() + std::ptrdiff_t(i)
                      : std::find_if(tracked_.begin(), tracked_.end(),
                                     [&](const Tracked& t) { return t.ball == ref; });
        // A ball seen for the first time takes its present state as the remembered one, so a ball
        // that starts active does not pop.
        Tracked t = it != tracked_.end() ? *it : Tracked{ref, b->isActive, -1, {}};
        const glm::vec3 at = b->transform().position();
        // The colour is saved here, before the flash below overwrites it in the material.
        if (b->isActive && !t.active && b->mat) {  // woke since the last frame
            t.popAge = 0;
            t.woke = b->mat->color;
        }
        t.active = b->isActive;
        if (b->mat) {
            if (!b->isActive) {
                // The phase comes from the position, so it holds steady while the ball keeps its
                // place: at (1, 2) the sum is 1.59 and the phase 0.59.
                const float phase = std::fmod(std::abs(at.x * 0.37f + at.y * 0.61f), 1.0f);
                const float k = Breath(now, phase);
                const dd::Color c = b->inactiveColor;
                // Scales the ball's set colour, not the material's current one, so the factors do
                // not build up from frame to frame.
                b->mat->color = {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f),
                                 std::min(c.b * k, 1.0f), c.a};
            } else if (t.popAge >= 0) {
                t.popAge += dt;
                const float s = std::min(t.popAge / std::max(popTime, 1e-3f), 1.0f);
                // Fast at first, then easing in: with popTime 0.4, an age of 0.2 gives s = 0.5 and
                // 0.75 of the way to the new colour. At s = 1 the full colour is written before
                // the pop ends.
                b->mat->color = soft_shapes::Mix(dd::Color::White(), t.woke, s * (2 - s));
                if (s >= 1) t.popAge = -1;
            }
        }
        const float radius = ballRadius * b->transform().localScale().x;
        float speed = 0;
        if (dd::Rigidbody2D* body = b->myRB.get()) speed = glm::length(body->velocity());
        // Full at rest, half at 1.5 units a second, none from 3 upward.
        const float shadow = std::clamp(1 - speed / kStill, 0.0f, 1.0f);
        const float pop = t.popAge >= 0 ? t.popAge / std::max(popTime, 1e-3f) : -1;
        if (shadow > 0 || pop >= 0) marks_.push_back({at, radius, shadow, pop});
        next.push_back(t);
    }
    // Replaced only after the loop, which still looks balls up in the old list.
    tracked_ = std::move(next);
    BuildWhenDrawn(marks.get(), this, [](BallLook& look, dd::Mesh& out) { look.Build(out); });
}

void BallLook::Build(dd::Mesh& mesh) {
    mesh.Clear();
    float depth = 0;  // each mark a little nearer than the one before, as they overlap
    for (const Mark& m : marks_) {
        const float r = m.radius;
        if (m.shadow > 0)
            soft_shapes::Ellipse(mesh, {m.at.x + 0.1f * r, m.at.y - 0.8f * r},
                                 {1.15f * r, 0.5f * r}, m.at.z - 0.02f + (depth -= 1e-4f),
                                 Faded(dd::Color::Black(), 0.32f * m.shadow), 0.8f, 16);
        // The ring grows from 1.1 to 2.3 radii while its alpha falls from 0.9 to 0; halfway it is
        // at 1.7 radii and 0.45.
        if (m.pop >= 0)
            soft_shapes::Ring(mesh, {m.at.x, m.at.y}, glm::vec2(r * (1.1f + 1.2f * m.pop)),
                              0.12f * r + 0.06f, m.at.z - r - 0.05f + (depth -= 1e-4f),
                              Faded(dd::Color::White(), 0.9f * (1 - m.pop)), 24);
    }
    soft_shapes::Finish(mesh);
}
