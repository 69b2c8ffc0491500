#pragma once
// The stars of the won look of the result panel: when the panel shows (its object is enabled),
// as many of `star1` .. `star3` light up as the share of the level's balls collected earns, the
// others stay dim. Their entrance motion is the scene's (a delayed ScaleTweenAnim each).
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace dd {
class Text;
}

// 1 star for a win (the goal is 80 % of the balls), 2 from 90 %, 3 for every ball. A level
// without balls earns 3.
int StarsFor(int collected, int balls);

class ResultStars : public dd::Component {
public:
    dd::Ref<dd::Text> star1, star2, star3;
    dd::Color onColor = dd::Color::Hex(0xFFB400);
    dd::Color offColor = dd::Color::Hex(0xD5D9E0);

    int shown = 0;  // stars lit at the latest showing

    void OnEnable() override;
};
