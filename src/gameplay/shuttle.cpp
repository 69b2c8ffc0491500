/*
 * Swings a body along x on a sine around the position it had at Awake, advancing by the fixed time
 * step.
 */
#include "gameplay/shuttle.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/components2d.h"

void Shuttle::Awake() {
    rb = GetComponent<dd::Rigidbody2D>();
    home_ = glm::vec2(transform().position());
}

void Shuttle::FixedUpdate() {
    if (!rb || period <= 0) return;
    t_ += dd::Time::fixedDeltaTime();
    // With period 3, t_ = 0.75 is a quarter turn, which puts the body at home_ plus the full
    // range.
    const double phase = 2 * 3.14159265358979 * t_ / period;
    rb->MovePosition(home_ + glm::vec2(range * float(std::sin(phase)), 0));
}
