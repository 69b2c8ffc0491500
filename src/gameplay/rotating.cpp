/*
 * Requests the body's current angle plus one fixed step's share of `speed`; without a body it does
 * nothing.
 */
#include "gameplay/rotating.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/components2d.h"

void Rotating::Awake() {
    rb = GetComponent<dd::Rigidbody2D>();
}

void Rotating::FixedUpdate() {
    if (rb) rb->MoveRotation(rb->rotation() + speed * dd::Time::fixedDeltaTime());
}
