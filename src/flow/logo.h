#pragma once
// Decides whether a level's logo object (the object tagged "Logo") is shown: only in the first
// level started after launch and in a level restarted through GameManager::Reload. The game
// manager creates a controller named "Logo Controller" at every level start. The first one becomes
// the persistent instance and leaves the logo; every later one destroys the level's logo object and
// itself. Reload calls Remove first, so the reloaded level's controller becomes the instance.
#include "platform/core/component.h"

class Logo : public dd::Component {
public:
    static inline dd::Ref<Logo> instance;
    dd::ObjectRef logo;  // the object tagged "Logo" when this controller was created, or none

    // Unregisters this controller and destroys its object.
    void Remove();

    void Awake() override;
};
