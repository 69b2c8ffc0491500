#pragma once
// Slides its object in from one side every time it is enabled.
//
// On each enabling the object is put back at its rest position (_InitialPosition, local; captured
// from the object on the first enabling, and again on every enabling while it reads (0, 0, 0)),
// then slides there from `defaultValue` away along one axis. The start is computed from the
// object's world position; an interface element (an object with a RectTransform) applies it to
// its local position, any other object to its world position.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/tween/ease.h"

class MoveTweenAnim : public dd::Component {
public:
    enum class eMOVE_MODE { Up = 0, Down = 1, Left = 2, Right = 3 };

    eMOVE_MODE _moveMode = eMOVE_MODE::Up;  // the side it comes from
    float moveTime = 0.5f;                  // seconds
    float moveDelay = 0;                    // seconds
    float defaultValue = 1000;              // distance it comes from
    glm::vec3 _InitialPosition{0};          // rest position, local; (0, 0, 0) = not captured yet
    dd::EaseType tweenType = dd::EaseType::spring;

    void OnEnable() override;
};
