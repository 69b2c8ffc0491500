/*
 * Works out canvas rects from the top down: CanvasRect() asks ParentRect(), which calls the
 * parent's CanvasRect() in turn, until a parent is missing or has no RectTransform and RootRect()
 * answers. Nothing is cached, so a changed anchor or scale shows in the next call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dd {

Rect RootRect(glm::vec2 screenSize) {
    const CanvasFit fit = FitCanvas(screenSize);
    const glm::vec2 min = fit.VisibleCanvasMin(), max = fit.VisibleCanvasMax();
    // The flip to y-up makes the lowest visible edge the origin: visible y from -100 to 2020 gives
    // y = 1920 - 2020 = -100 and height 2120.
    return Rect{min.x, kCanvasHeight - max.y, max.x - min.x, max.y - min.y};
}

Rect RectTransform::ParentRect() const {
    if (Transform* p = transform().parent())
        if (auto* prt = p->gameObject().GetComponent<RectTransform>()) return prt->CanvasRect();
    return RootRect(glm::vec2(gameObject().engine().input().screenSize));
}

Rect RectTransform::CanvasRect() const {
    Rect parent = ParentRect();
    glm::vec2 psize(parent.width, parent.height);
    // The parent's rect already carries the ancestors' scale; offsets and extra size get it too.
    glm::vec2 parentScale(1);
    if (Transform* p = transform().parent()) parentScale = glm::vec2(p->lossyScale());
    glm::vec2 size = (anchorMax - anchorMin) * psize + sizeDelta * parentScale;
    glm::vec2 anchorPoint =
        glm::vec2(parent.x, parent.y) + (anchorMin + (anchorMax - anchorMin) * pivot) * psize;
    glm::vec2 pivotPos = anchorPoint + glm::vec2(transform().localPosition()) * parentScale;
    glm::vec2 finalSize = size * glm::vec2(transform().localScale());
    glm::vec2 min = pivotPos - pivot * finalSize;
    return Rect{min.x, min.y, finalSize.x, finalSize.y};
}

}  // namespace dd
