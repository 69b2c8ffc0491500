#pragma once
// Makes the terrain's components known to scene files. Call once at start-up.
namespace dd {
class ComponentRegistry;
}

void RegisterTerrainComponents(dd::ComponentRegistry& reg);
