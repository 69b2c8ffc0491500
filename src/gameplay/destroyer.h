#pragma once
// The destroyer zone: a trigger area that absorbs balls. Each ball tagged "Ball" entering it is
// released by the camera (one registration) and then, frame by frame, shrinks by a tenth and moves
// a tenth of the way to the zone's centre until its x scale is at most 0.01. The ball stays in the
// scene afterwards, shrunken, with a dynamic body.
#include <vector>

#include "platform/core/component.h"

class Destroyer : public dd::Component {
public:
    // The balls being absorbed, in order of entry; the same object may appear more than once.
    std::vector<dd::ObjectRef> items;

    void Update() override;
    void OnTriggerEnter2D(dd::Collider2D& other) override;
};
