/*
 * Works out each position afresh from rest_ and the game time, so rounding errors never add up,
 * whatever the frame rate.
 */
#include "ui_motion/drift.h"

#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void Drift::Awake() {
    rest_ = transform().localPosition();
}

void Drift::Update() {
    if (!(period > 0.0f)) return;
    const double t = gameObject().engine().time().time / double(period) + double(phase);
    const float s = float(std::sin(2.0 * std::numbers::pi * (t - std::floor(t))));
    transform().SetLocalPosition(rest_ + glm::vec3(amplitude * s, 0.0f));
}
