/*
 * Turns the frame's pointer events into button presses, clicks and trigger calls. OnInput
 * hit-tests each down, keeps the object hit in pressed_ and sends the next up to that object,
 * wherever the finger is by then. The Button or EventTrigger that answers may sit on an ancestor
 * of the element hit. Once the events are handled, each button found moves its pressAmount towards
 * its pressed state.
 */
#include "platform/ui/ui_events.h"

#include <algorithm>

#include "platform/render/canvas_fit.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widgets.h"

namespace dd {
namespace {
// Button::interactable is not asked here, so a button that refuses clicks still blocks what lies
// behind it.
bool TakesPointer(const GameObject& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->enabled()) return true;
    if (auto* t = o.GetComponent<EventTrigger>(); t && t->enabled()) return true;
    if (auto* i = o.GetComponent<UIImage>(); i && i->enabled() && i->raycastTarget) return true;
    return false;
}

// Starts at the object itself; a disabled component is passed over and the search goes on upwards.
template <class T>
T* InParents(GameObject& o) {
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}
}  // namespace

RectTransform* UiEvents::HitTest(glm::vec2 screenPx, glm::vec2 screenSize) const {
    glm::vec2 topDown = FitCanvas(screenSize).ToCanvas(screenPx);
    glm::vec2 p = CanvasToTopDown(topDown);  // the same flip both ways
    RectTransform* hit = nullptr;
    // No early exit: a later match is drawn over an earlier one, so the last is kept.
    for (RectTransform* rt : UiElementsInDrawOrder(engine_))
        if (TakesPointer(rt->gameObject()) && rt->CanvasRect().Contains(p)) hit = rt;
    return hit;
}

void UiEvents::OnInput(InputState& input) {
    glm::vec2 size(input.screenSize);
    for (const PointerEvent& e : input.events) {
        PointerEventData data{e.position};
        if (e.kind == PointerEvent::Kind::Down) {
            pressed_ = nullptr;
            RectTransform* hit = HitTest(e.position, size);
            if (!hit) continue;
            pressed_ = &hit->gameObject();
            if (auto* b = InParents<Button>(hit->gameObject())) {
                b->pressed = true;
                if (b->interactable && b->isActiveAndEnabled() && onButtonPress) onButtonPress();
            }
            if (auto* t = InParents<EventTrigger>(hit->gameObject()))
                t->Raise(EventTriggerType::PointerDown, data);
        } else if (e.kind == PointerEvent::Kind::Up) {
            GameObject* o = pressed_.get();
            pressed_ = nullptr;
            if (!o) continue;
            if (auto* t = InParents<EventTrigger>(*o)) t->Raise(EventTriggerType::PointerUp, data);
            if (auto* b = InParents<Button>(*o)) {
                b->pressed = false;
                RectTransform* over = HitTest(e.position, size);
                // Compares buttons, not elements, so a release over another child of the same
                // button still clicks.
                if (over && InParents<Button>(over->gameObject()) == b) b->Click();
            }
        }
    }
    // A 0.015 s frame gives a step of 0.25, so a full press takes four such frames; min and max
    // stop it overshooting.
    const float step = engine_.time().unscaledDeltaTime / Button::kPressSeconds;
    for (Button* b : FindObjectsOfType<Button>()) {
        const float target = b->pressed && b->interactable ? 1.0f : 0.0f;
        if (b->pressAmount < target)
            b->pressAmount = std::min(target, b->pressAmount + step);
        else if (b->pressAmount > target)
            b->pressAmount = std::max(target, b->pressAmount - step);
    }
}

}  // namespace dd
