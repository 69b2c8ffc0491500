#pragma once
// Tells the player where the goal container is while it is out of view: an arrow at the
// screen's bottom edge, below the container, shown while the container's top lies under the
// bottom of the view and hidden once it comes into view.
//
// The arrow never sits on the balls the player is digging to: it keeps `clearance` world units
// from every ball (a pocket's balls and the sand round them), stepping sideways from under the
// container to the nearest clear place, and glides there.
//
// Sits on an interface element laid out in the whole screen; `arrow` is a child element anchored
// at its bottom centre (its local position is set here: x from the screen's centre, y above the
// real screen edge). Reads the main camera and the balls; changes nothing but the arrow.
#include "platform/core/component.h"

class GoalPointer : public dd::Component {
public:
    dd::ObjectRef goal;      // the goal container
    dd::ObjectRef arrow;     // shown while the container is out of view
    float goalTop = 1.1f;    // world units from the container's centre to its top
    float edgeGap = 110;     // canvas units between the screen's bottom edge and the arrow's pivot
    float clearance = 1.3f;  // world units kept between a ball's centre and the arrow

    void LateUpdate() override;

private:
    bool placed_ = false;  // the arrow has a place this showing: glide from it, don't jump
};
