#pragma once
// Slides a physics obstacle from side to side through its body, so that it pushes the balls it
// meets: a gate across a tunnel that opens and closes. Runs in the fixed step.
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace dd {
class Rigidbody2D;
}

class Shuttle : public dd::Component {
public:
    float range = 1;              // world units either side of where it starts
    float period = 3;             // seconds for one trip there and back
    dd::Ref<dd::Rigidbody2D> rb;  // this object's body, taken at creation (kinematic in scenes)

    void Awake() override;
    void FixedUpdate() override;

private:
    glm::vec2 home_{0};
    double t_ = 0;
};
