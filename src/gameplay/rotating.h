#pragma once
// Turns a physics obstacle through its body, so that the turning body pushes the balls it touches.
// Runs in the fixed step: the rate holds per second of physics time, whatever the frame rate.
#include "platform/core/component.h"

namespace dd {
class Rigidbody2D;
}

class Rotating : public dd::Component {
public:
    float speed = 5;              // degrees per second; positive turns the body's +x axis toward +y
    dd::Ref<dd::Rigidbody2D> rb;  // this object's body, taken at creation (kinematic in scenes)

    void Awake() override;
    void FixedUpdate() override;
};
