#pragma once
// The first-run full-screen toggle: on the very first launch it leaves full-screen mode and, 1 s
// later, enters it and stores "EnableFullScreen" 1; from then on it does nothing. What full
// screen means is the platform's (docs/architecture.md).
#include "platform/core/component.h"

class FullScreenController : public dd::Component {
public:
    void ShowFullScreen();

    void Awake() override;
};
