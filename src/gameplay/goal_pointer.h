#pragma once
// Tells the player where the goal container is while it is out of view: an arrow at the
// screen's bottom edge, below the container, shown while the container's top lies under the
// bottom of the view and hidden once it comes into view.
//
// Sits on an interface element; `arrow` is a child element anchored at the canvas's bottom
// centre (its local position is set here: x under the container, y just above the real screen
// edge, which may lie beyond the canvas on tall screens). Reads the main camera; changes nothing
// but the arrow.
#include "platform/core/component.h"

class GoalPointer : public dd::Component {
public:
    dd::ObjectRef goal;    // the goal container
    dd::ObjectRef arrow;   // shown while the container is out of view
    float goalTop = 1.1f;  // world units from the container's centre to its top
    float edgeGap = 110;   // canvas units between the screen's bottom edge and the arrow's pivot

    void LateUpdate() override;
};
