#pragma once
// The level label of a level scene: at creation its own Text reads "Level " and the current level
// number (Level 12 in the scene "lvl 11" when playing level 12).
#include "platform/core/component.h"

namespace dd {
class Text;
}

class LevelDisplay : public dd::Component {
public:
    dd::Ref<dd::Text> levelText;  // this object's own text widget, taken at creation

    void Awake() override;
};
