#pragma once
// Makes the shop room's components and skin assets known to scene files, and installs the hooks
// the rest of the game reaches the shop through: the selected skin's mesh for new balls and the
// coin crediting of AddCoins. Call once at start-up, before the first scene loads.
namespace dd {
class ComponentRegistry;
}

void RegisterShopComponents(dd::ComponentRegistry& reg);
