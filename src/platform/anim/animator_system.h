#pragma once
// The engine service that plays the animation data once per frame, in the render phase before the
// tweens and the drawing: every enabled Animator's rules (animator.h), then every active
// ParticleSystem's particles (particle_system.h), by the scaled frame time.
//
// Created on first use (Engine::Service<AnimatorSystem>()); animators and particle systems create
// it themselves when they wake or are used, so nothing has to be set up for them to run, headless
// or not. Main thread only.
#include "platform/core/engine.h"

namespace dd {

class Animator;

class AnimatorSystem : public EngineSystem {
public:
    explicit AnimatorSystem(Engine& engine) : engine_(engine) {}
    int Order() const override { return -60; }  // before the tween runner (-50) and the renderer
    void OnRender() override { Step(engine_.time().deltaTime); }

    // One frame of `dt` seconds: rules, then particles.
    void Step(float dt);
    // The rules of one animator (Step calls it for each).
    static void Evaluate(Animator& animator, float dt);

private:
    Engine& engine_;
};

}  // namespace dd
