#pragma once
// Turns an object about its own z axis through its transform, every frame (no physics).
#include "platform/core/component.h"

class Rotateobject : public dd::Component {
public:
    enum class Direction { clockwise = 0, anticlockwise = 1 };

    float speed = 5;  // degrees per second
    Direction direction = Direction::clockwise;
    // +1 for clockwise, -1 for anticlockwise; derived from `direction` at every enabling.
    int directionmodifier = 1;

    void OnEnable() override;
    // Turns by speed × directionmodifier × frame time degrees; positive turns +x toward +y.
    void Update() override;
};
