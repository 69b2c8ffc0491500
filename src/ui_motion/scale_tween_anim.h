#pragma once
// Grows its object in from nothing (x and y from 0; z keeps its value) every time it is enabled,
// or only on the first enabling of its lifetime with IsAnimOncePerSceneActive.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/tween/ease.h"

class ScaleTweenAnim : public dd::Component {
public:
    float AnimTime = 0.5f;           // seconds
    float AnimDelay = 0;             // seconds
    glm::vec3 DefaultScaleValue{1};  // the rest scale it grows to
    dd::EaseType tweenType = dd::EaseType::spring;
    bool IsAnimOncePerSceneActive = false;  // later enablings leave the scale alone

    void OnEnable() override;

private:
    int Animcount = 0;  // times it has animated
};
