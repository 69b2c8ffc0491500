#pragma once
// Entrance of an interface item each time it is enabled: it is put away at once (scaled to 0,
// moved off screen or made transparent), and 0.1 s later it comes in over 0.5 s after
// `Delayvalue` seconds.
//
//   scale  local scale 0 -> (1, 1, 1), easeOutBack
//   Move   from a fixed off-screen world coordinate (x = -1500 / 1500, y = 1500 / -1500) back to
//          the world position the object had when this component was created, easeOutExpo
//   Alpha  the UIImage colour from (0, 0, 0, 0) to (1, 1, 1, 1), easeOutExpo; needs a UIImage on
//          the object (without one the alpha steps do nothing)
//
// Disabling it mid-entrance leaves the scale at (1, 1, 1), drops the pending entrance and stops
// every tween of the object.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

class UIitemanimation : public dd::Component {
public:
    enum class Animationtype { scale = 0, Move = 1, Alpha = 2 };
    enum class Moveanimationdirection { Left = 0, Right = 1, Up = 2, Down = 3 };

    float Delayvalue = 0.5f;  // seconds before the entrance tween runs
    Animationtype Currentanimationtype = Animationtype::scale;
    Moveanimationdirection Currentanimationmovedirection = Moveanimationdirection::Left;

    // Puts the item where its entrance starts.
    void Setaway();
    // Starts the entrance tween.
    void Animnow();
    // Alpha entrance step: colour (val, val, val, val).
    void updateColor(float val);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 intitalpos{0};  // rest position, world, for Move
};
