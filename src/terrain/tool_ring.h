#pragma once
// What the player sees of the digging tool and how a new player learns it.
//   ToolRing  on the tool's object: shows the disc the tool carves (on untouched sand, radius
//             0.7 x the tool's radius) only while the finger is down and the tool may dig
//   DigHint   on an interface element: hides it for good at the tool's first cut
// Both read the scene's Cutter and change nothing in it.
#include "platform/core/component.h"

class ToolRing : public dd::Component {
public:
    dd::ObjectRef ring;  // set in the scene: a child drawn as a disc of diameter 1 (unit sphere)

    void LateUpdate() override;
};

class DigHint : public dd::Component {
public:
    void Update() override;
};
