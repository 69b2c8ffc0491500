#pragma once
// Makes the shop room's components and skin assets (the skin records and their meshes) known to
// scene files. Call once at start-up, before the first scene loads.
namespace dd {
class ComponentRegistry;
}

void RegisterShopComponents(dd::ComponentRegistry& reg);
