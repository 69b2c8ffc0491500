#pragma once
// How the portrait UI canvas maps onto a screen.
//
// The canvas is 1080 x 1920 reference units, origin at its top-left corner, y down. It is scaled
// uniformly by min(screen width / 1080, screen height / 1920) and centred, so the whole canvas is
// always visible and never distorted. On a screen of another shape the canvas reaches beyond the
// reference area in the longer axis (VisibleCanvasMin/Max give the canvas coordinates of the
// screen's corners, which lie outside 0..1080 x 0..1920 there): interface elements anchored to the
// canvas's edges are laid out in that whole area (RootRect in rect_transform.h), so they hug the
// real screen edges.
#include <glm/vec2.hpp>

namespace dd {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

struct CanvasFit {
    float scale = 1.0f;          // screen pixels per canvas unit
    glm::vec2 offset{0.0f};      // screen position of the canvas origin, pixels
    glm::vec2 screenSize{1.0f};  // pixels

    glm::vec2 ToScreen(glm::vec2 canvas) const { return offset + canvas * scale; }
    glm::vec2 ToCanvas(glm::vec2 screen) const { return (screen - offset) / scale; }
    glm::vec2 VisibleCanvasMin() const { return ToCanvas(glm::vec2(0.0f)); }
    glm::vec2 VisibleCanvasMax() const { return ToCanvas(screenSize); }
};

// The fit for a screen of this size in pixels (sizes below 1 count as 1).
CanvasFit FitCanvas(glm::vec2 screenSize);

}  // namespace dd
