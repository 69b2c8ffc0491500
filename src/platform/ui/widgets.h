#pragma once
// Interface widgets as data. Drawing and pointer hit tests live in the UI system; these hold what
// the game sets and the events it binds.
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/core/call_list.h"
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace dd {

struct Image;  // CPU pixels (render/image.h)

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or block of text in its RectTransform.
class Text : public Component {
public:
    std::string text;
    int fontSize = 48;  // canvas units
    bool bold = false;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

// Text standing in the world (the number on the goal container).
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 1;  // world units per line
    bool bold = true;
    Color color = Color::White();
};

// A sprite or a plain colour. fillAmount < 1 cuts it from the left (progress bars).
class UIImage : public Component {
public:
    Color color = Color::White();
    std::shared_ptr<dd::Image> sprite;
    float fillAmount = 1;
    bool raycastTarget = true;
    int cornerRadius = 0;  // canvas units; rounded panels and buttons
    // Canvas units of depth (rounded images only): the face stands on a darker lip this deep,
    // with a soft shadow under it and a gloss on its upper part; on a pressed button the face
    // and everything on it sink onto the lip (Button::pressAmount). 0: a flat image.
    int shadow = 0;
};

// An image shown as is (a downloaded promotion picture).
class RawImage : public Component {
public:
    Color color = Color::White();
    std::shared_ptr<dd::Image> texture;
};

// A pressable control. Click() is what a tap on it does.
class Button : public Component {
public:
    bool interactable = true;
    CallList onClick;
    Color pressedTint = Color{0.8f, 0.8f, 0.8f, 1};
    void Click() {
        if (interactable && isActiveAndEnabled()) onClick.Invoke();
    }
    bool pressed = false;  // the pointer went down on it and is still held
    // 0 up .. 1 fully down: follows `pressed` over kPressSeconds (UiEvents), so the press shows
    // as a short sink and rise rather than a jump.
    float pressAmount = 0;
    static constexpr float kPressSeconds = 0.06f;
};

struct PointerEventData {
    glm::vec2 position{0};  // screen pixels, top-left origin
};

enum class EventTriggerType { PointerDown = 2, PointerUp = 3 };

// Raises pointer down/up on its element: bound calls from the scene, and handlers added in code.
class EventTrigger : public Component {
public:
    CallList pointerDown;
    CallList pointerUp;

    using Handler = std::function<void(const PointerEventData&)>;
    void AddEntry(EventTriggerType type, Handler handler) {
        (type == EventTriggerType::PointerDown ? downHandlers_ : upHandlers_)
            .push_back(std::move(handler));
    }
    void Raise(EventTriggerType type, const PointerEventData& data) {
        if (!isActiveAndEnabled()) return;
        auto handlers = type == EventTriggerType::PointerDown ? downHandlers_ : upHandlers_;
        (type == EventTriggerType::PointerDown ? pointerDown : pointerUp).Invoke();
        for (auto& h : handlers) h(data);
    }

private:
    std::vector<Handler> downHandlers_, upHandlers_;
};

// Marks the root of an interface tree drawn over the world.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace dd

namespace dd {

// Shows or hides another object; lets a button open a page from the scene file alone.
class PanelSwitch : public Component {
public:
    ObjectRef target;
    void Show() {
        if (GameObject* o = target.get()) SetTargetActive(*o, true);
    }
    void Hide() {
        if (GameObject* o = target.get()) SetTargetActive(*o, false);
    }
    void Toggle();

private:
    static void SetTargetActive(GameObject& o, bool active);
};

}  // namespace dd
