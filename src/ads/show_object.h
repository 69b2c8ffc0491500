#pragma once
// Shows or hides a scene object the advertising layer was given, if it is still there.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

inline void ShowObject(const dd::ObjectRef& object, bool shown) {
    if (dd::GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}
