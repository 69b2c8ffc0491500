#pragma once
// Tells the player where the goal container is while it is out of view: an arrow at the
// screen's bottom edge, below the container, shown while the container's top lies under the
// bottom of the view and hidden once it comes into view.
//
// The arrow never sits on sand the player needs: it keeps `clearance` world units from every ball
// (a pocket's balls and the sand round them) and every spinner or slider (a trap's chamber, which
// the player digs round), and off the sand just above the container (once that
// shows, the arrow stands beside the way in rather than on it), stepping sideways from under the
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
    float clearance = 1.3f;  // world units kept between a ball's or a trap's centre and the arrow
    // The way into the container, kept clear too: the sand from the container's top up
    // `exitHeight`, `exitHalfWidth` either side of its centre (world units).
    float exitHalfWidth = 1.8f;
    float exitHeight = 2.5f;

    void LateUpdate() override;

private:
    bool placed_ = false;  // the arrow has a place this showing: glide from it, don't jump
};
