/*
 * Computes the scale and centring offset that place the interface canvas on a screen.
 */
#include "platform/render/canvas_fit.h"

#include <algorithm>
#include <glm/common.hpp>

namespace dd {

CanvasFit FitCanvas(glm::vec2 screenSize) {
    CanvasFit fit;
    fit.screenSize = glm::max(screenSize, glm::vec2(1.0f));
    fit.scale = std::min(fit.screenSize.x / kCanvasWidth, fit.screenSize.y / kCanvasHeight);
    // A 1080 x 2400 screen gives scale 1, offset (0, 240).
    fit.offset = (fit.screenSize - glm::vec2(kCanvasWidth, kCanvasHeight) * fit.scale) * 0.5f;
    return fit;
}

}  // namespace dd
