#pragma once
// Pulses its object's scale for ever: from 1 to (_xx, _yy) on x and y (z unchanged) and back, one
// swing every _time seconds, starting _delay seconds after each enabling. With the defaults it
// swings linearly between 1 and 1.1, 0.5 s each way.
//
// The pulse runs until the object (or this component) is disabled or its scale tween is replaced;
// a disabled component also drops a start still waiting for its delay.
#include "platform/core/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

class LoopScaleTweenAnim : public dd::Component {
public:
    float _xx = 1.1f;    // scale reached on x
    float _yy = 1.1f;    // scale reached on y
    float _time = 0.5f;  // seconds per swing
    float _delay = 0;    // seconds before the pulse starts
    dd::EaseType _easetype = dd::EaseType::linear;
    dd::LoopType _looptype = dd::LoopType::pingPong;

    // Restarts the pulse from scale 1 at once.
    void StartAnim();

    void OnEnable() override;
    void OnDisable() override;
};
