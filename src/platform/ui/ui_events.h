#pragma once
// Pointer events for the interface: each press goes to the topmost element under the finger
// (buttons, pointer triggers, and images that block). A press that lands on a button or panel is
// therefore not also a press on the play area behind it. The up goes to the element that got the
// down; a button clicks when the finger is lifted over it.
#include <functional>

#include "platform/core/engine.h"

namespace dd {

class RectTransform;

class UiEvents : public EngineSystem {
public:
    explicit UiEvents(Engine& engine) : engine_(engine) {}
    int Order() const override { return -100; }  // before anything else reads this frame's input
    void OnInput(InputState& input) override;

    // Called when a finger goes down on an interactable button (the game plays its press sound).
    static inline std::function<void()> onButtonPress;

    // The element that would take a press at this screen position, or null.
    RectTransform* HitTest(glm::vec2 screenPx, glm::vec2 screenSize) const;

private:
    Engine& engine_;
    ObjectRef pressed_;
};

}  // namespace dd
