#pragma once
// Interface elements in drawing order: canvases by sortingOrder (then hierarchy order), and inside
// each canvas depth-first, a parent before its children. Later elements are drawn over earlier
// ones, so the last element under the pointer is the topmost.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace dd {

// Active elements (objects with a RectTransform under an active Canvas), in drawing order.
std::vector<RectTransform*> UiElementsInDrawOrder(const Engine& engine);

}  // namespace dd
