#pragma once
// Counts the number in its object's text up from 0 each time the object is enabled ("+9" shows
// +0, +1, ... +9 over `time` seconds, easing out), so a reward is seen being paid. The text around
// the number stays. Text set by others while it counts becomes the new target.
#include <string>

#include "platform/core/component.h"

class CountUpText : public dd::Component {
public:
    float time = 0.8f;   // seconds of real time from 0 to the number
    float delay = 0.3f;  // seconds of real time showing 0 first

    void OnEnable() override;
    void Update() override;

private:
    std::string prefix_, suffix_;
    long target_ = 0;
    float elapsed_ = 0;
    std::string written_;  // what this component last wrote
    bool counting_ = false;

    void Capture(const std::string& text);
};
