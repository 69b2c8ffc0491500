#pragma once
// Frame time, read by game code through dd::Time. All values in seconds.
// deltaTime is the scaled frame time, or the fixed step while FixedUpdates and physics run.
namespace dd {

struct TimeState {
    double time = 0;          // scaled game clock
    double unscaledTime = 0;  // real clock since the engine started
    double fixedTime = 0;     // scaled clock at the current fixed step
    float deltaTime = 0;      // scaled frame time
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is clamped, so the game never jumps
    int maxFixedStepsPerFrame = 8;         // the excess is dropped, so a slow frame never spirals
    long frameCount = 0;
    bool inFixedStep = false;
};

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float time();
float unscaledTime();
float realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);  // 0 pauses the game clock, fixed steps and scaled waits
long frameCount();
}  // namespace Time

}  // namespace dd
