#pragma once
// Stores the moment the player leaves the game (it quits, or goes to the background) under
// "GameLeftLastTime", so offline earnings count the time away and not the time played. It lives on
// the launch scene's persistent advertising object, so it hears the leaving from every scene.
#include "platform/core/component.h"

class LeaveStamp : public dd::Component {
public:
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
};
