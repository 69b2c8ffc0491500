#pragma once
// Makes the flow room's components known to scene files, with the methods their buttons bind.
// Call once at start-up, before the first scene loads.
namespace dd {
class ComponentRegistry;
}

void RegisterFlowComponents(dd::ComponentRegistry& reg);
