#pragma once
// Makes the gameplay room's components known to scene files. Call once at start-up, before the
// first scene loads.
namespace dd {
class ComponentRegistry;
}

void RegisterGameplayComponents(dd::ComponentRegistry& reg);
