/*
 * Sets or flips the target's active flag; without a target, Toggle() does nothing.
 */
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace dd {

void PanelSwitch::SetTargetActive(GameObject& o, bool active) {
    o.SetActive(active);
}

void PanelSwitch::Toggle() {
    if (GameObject* o = target.get()) o->SetActive(!o->activeSelf());
}

}  // namespace dd
