/*
 * Awake hands the component's own object to the engine, which does the marking.
 */
#include "platform/core/singleton.h"

#include "platform/core/engine.h"

namespace dd {

void DontDestroyOnLoad::Awake() {
    gameObject().engine().DontDestroyOnLoad(&gameObject());
}

}  // namespace dd
