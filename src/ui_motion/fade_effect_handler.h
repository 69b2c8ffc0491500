#pragma once
// Fades the alpha of its object's UIImage every time it is enabled: from 0 (FadeIn) or 1 (fadeOut)
// to `fadeAmount`, linearly over `fadeTime` after `fadeDelay` seconds. Red, green and blue stay.
// Without a UIImage on the object the fade changes nothing.
#include "platform/core/component.h"

class FadeEffectHandler : public dd::Component {
public:
    enum class eFADE_MODE { FadeIn = 0, fadeOut = 1 };

    // Set with the scene.
    eFADE_MODE _fademode = eFADE_MODE::FadeIn;
    float fadeAmount = 0;  // alpha reached
    float fadeTime = 0;    // seconds
    float fadeDelay = 0;   // seconds

    // Alpha to where the fade starts: 0 for FadeIn, 1 for fadeOut.
    void SetToDefaultValue();
    // Starts a fade from the mode's start to _fd_Amount; replaces a fade already running.
    void RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount);
    // One step: sets the image's alpha to _value.
    void OnUpdateProcess(float _value);

    void OnEnable() override;

private:
    float StartAlpha() const { return _fademode == eFADE_MODE::FadeIn ? 0.0f : 1.0f; }
};
