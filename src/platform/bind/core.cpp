/*
 * Registers DontDestroyOnLoad by name alone, with no fields or methods for scenes.
 */
#include "platform/bind/register_engine.h"

#include "platform/core/singleton.h"
#include "platform/scene_io/registry.h"

namespace dd {

void RegisterCoreComponents(ComponentRegistry& reg) {
    reg.Type<DontDestroyOnLoad>("DontDestroyOnLoad");
}

}  // namespace dd
