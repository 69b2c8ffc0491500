#pragma once
// Layout of an interface element on the canvas: 1080 x 1920 reference units. Layout works with
// the origin at the canvas's bottom-left and y up (the drawing and the screen use top-left, y down;
// CanvasToTopDown converts). The element's rect is placed by anchors inside its parent's rect (or
// the canvas); its object's local position moves its pivot away from the anchor point, and its
// local scale scales it about the pivot, so position and scale tweens work on interface elements
// too.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/render/canvas_fit.h"

namespace dd {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
};

// A y-up canvas point to the top-left, y-down canvas units of drawing and CanvasFit.
inline glm::vec2 CanvasToTopDown(glm::vec2 p) {
    return {p.x, kCanvasHeight - p.y};
}

// The rect that top-level elements are laid out in: the whole screen in canvas units (y-up). It
// holds the 1080 x 1920 reference canvas, centred, and reaches out to the screen's edges in its
// longer axis, so an element anchored to an edge sits on the screen's edge whatever its shape.
Rect RootRect(glm::vec2 screenSize);

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100, 100};  // size beyond the anchors' span

    // The rect in canvas units, with the scales of this element and its ancestors applied.
    Rect CanvasRect() const;
    // The parent element's rect, or RootRect() for the engine's screen.
    Rect ParentRect() const;
};

}  // namespace dd
