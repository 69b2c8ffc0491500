/*
 * Adds a small z turn every frame, with a sign cached on enabling, so changing `direction` later
 * waits for the next enabling.
 */
#include "gameplay/rotate_object.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void Rotateobject::OnEnable() {
    directionmodifier = direction == Direction::anticlockwise ? -1 : 1;
}

void Rotateobject::Update() {
    transform().Rotate({0, 0, speed * float(directionmodifier) * dd::Time::deltaTime()});
}
