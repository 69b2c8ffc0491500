/*
 * Gathers the registrations behind one call, passing the same registry to each in turn.
 */
#include "platform/bind/register_engine.h"

namespace dd {

void RegisterEngineComponents(ComponentRegistry& reg) {
    RegisterCoreComponents(reg);
    RegisterPhysicsComponents(reg);
    RegisterAudioComponents(reg);
    RegisterRenderComponents(reg);
    RegisterUiComponents(reg);
    RegisterAnimComponents(reg);
}

}  // namespace dd
