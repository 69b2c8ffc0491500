#pragma once
// A slow sway for scenery (the menu's clouds and hills): the object's local position swings round
// where it stood when it woke, by `amplitude` (canvas or world units, x and y) once every
// `period` seconds of game time, `phase` (0..1) of a swing in. A sine, so it never jerks and the
// scene is still at its ends; nothing else moves the object meanwhile.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

class Drift : public dd::Component {
public:
    glm::vec2 amplitude{40.0f, 0.0f};
    float period = 20.0f;  // seconds
    float phase = 0.0f;

    void Awake() override;
    void Update() override;

private:
    glm::vec3 rest_{0.0f};
};
