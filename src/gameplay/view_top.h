#pragma once
// Sits on the level's camera and, when the level loads, raises or lowers it so that the top edge
// of the view shows world height `topY` (the top bar's lower edge and the level's logo above the
// sand) whatever the screen's shape: a longer phone shows more of the level below, never more
// empty sky above it. The camera keeps its x and z.
#include "platform/core/component.h"

class ViewTop : public dd::Component {
public:
    float topY = 0;  // world y at the top edge of the view

    void Awake() override;
};
