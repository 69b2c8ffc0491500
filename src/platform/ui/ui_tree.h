#pragma once
// Interface elements in drawing order: canvases by sortingOrder (then hierarchy order), and inside
// each canvas depth-first, a parent before its children. Later elements are drawn over earlier
// ones, so the last element under the pointer is the topmost.
#include <climits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace dd {

// The canvases whose sortingOrder lies in min..max (both included).
struct SortingRange {
    int min = INT_MIN;
    int max = INT_MAX;
};

// Active elements (objects with a RectTransform under an active Canvas), in drawing order; only
// those of the canvases in `range`.
std::vector<RectTransform*> UiElementsInDrawOrder(const Engine& engine, SortingRange range = {});

}  // namespace dd
