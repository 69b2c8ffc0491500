#pragma once
// A level's one-line lesson: shown at the start of the first level that needs it, gone at the
// player's first touch and never shown again (its preference key remembers it was seen). Reports
// "hint KEY shown" and "hint KEY dismissed".
#include <string>

#include "platform/core/component.h"

class LevelHint : public dd::Component {
public:
    std::string key;  // preference key set to 1 once the hint has been dismissed

    void Start() override;
    void Update() override;
};
