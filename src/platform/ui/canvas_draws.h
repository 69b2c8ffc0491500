#pragma once
// The canvas part of a frame: every interface element, in drawing order (ui_tree.h), as canvas
// draws. Per element, on its RectTransform rect (converted to the top-down canvas of CanvasDraw):
//   UIImage   its colour over its sprite, cut from the left by fillAmount; without a sprite and
//             with a cornerRadius, a rounded white picture made once per pixel size
//             (rounded_rect.h)
//   RawImage  its colour over its texture (a plain rect without one)
//   Text      rasterised (shared_text.h) at fontSize canvas units in screen pixels, wrapped at the
//             rect's width, placed in the rect by its alignment, in its colour, bold or not
// A UIImage with a shadow (and a cornerRadius, no sprite) is raised: a soft shadow and a darker
// lip under it, and on a button a gloss on its upper half; a pressed Button on one sinks it and its
// children onto the lip by pressAmount. A pressed Button tints the images of its own object by its
// pressedTint. The element's scale stretches what it draws (a scale tween re-rasterises nothing);
// its z rotation turns it about its pivot. Disabled widgets draw nothing. Text needs SDL_ttf;
// nothing else here touches SDL or GL.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/render_frame.h"
#include "platform/ui/ui_tree.h"

namespace dd {

class Engine;

// Appends the draws for a screen of `screenSize` pixels (text is rasterised for that size), of the
// canvases in `range` (ui_tree.h).
void AppendCanvasDraws(const Engine& engine, glm::ivec2 screenSize, std::vector<CanvasDraw>& out,
                       SortingRange range = {});

}  // namespace dd
