/*
 * Flattens the canvases' object trees into one list in drawing order. The outermost canvases
 * within the range are sorted, then each is walked depth-first by Collect.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/ui/widgets.h"

namespace dd {
namespace {
void Collect(const Transform& t, std::vector<RectTransform*>& out) {
    const GameObject& o = t.gameObject();
    // An inactive object drops its whole subtree, while a disabled RectTransform drops only
    // itself.
    if (!o.activeInHierarchy()) return;
    if (auto* rt = o.GetComponent<RectTransform>(); rt && rt->enabled()) out.push_back(rt);
    for (Transform* c : t.children()) Collect(*c, out);
}
}  // namespace

std::vector<RectTransform*> UiElementsInDrawOrder(const Engine& engine, SortingRange range) {
    std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
    // Nested canvases draw with their parent canvas.
    std::erase_if(canvases, [range](Canvas* c) {
        Transform* p = c->transform().parent();
        return (p && p->gameObject().GetComponentInParent<Canvas>()) ||
               c->sortingOrder < range.min || c->sortingOrder > range.max;
    });
    // Stable, so canvases with equal sortingOrder keep the order they were found in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<RectTransform*> out;
    for (Canvas* c : canvases) Collect(c->transform(), out);
    return out;
}

}  // namespace dd
