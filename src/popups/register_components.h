#pragma once
// Makes the pop-up room's components known to scene files, with the methods their buttons bind.
// Call once at start-up, before the first scene loads.
namespace dd {
class ComponentRegistry;
}

void RegisterPopupsComponents(dd::ComponentRegistry& reg);
