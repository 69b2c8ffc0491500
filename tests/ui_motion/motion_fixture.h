#pragma once
// A frame-stepping engine for the interface-motion tests.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"

namespace dd {

inline constexpr float kFrame = 1.0f / 16;  // exact in binary: the clock lands on the named times

class UiMotionTest : public ::testing::Test {
protected:
    Engine engine;

    // Ticks until the game clock has advanced by `seconds` (a multiple of kFrame).
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }
    // An inactive object, so the component's fields are set before it wakes; SetActive(true)
    // wakes it.
    GameObject* Make(glm::vec3 position = glm::vec3(0), Transform* parent = nullptr) {
        GameObject* o = engine.CreateObject("item", parent);
        o->transform().SetLocalPosition(position);
        o->SetActive(false);
        return o;
    }
    int running() { return engine.Service<TweenRunner>().count(); }
};

}  // namespace dd
