#pragma once
// The advertising room's scene types: the manager, the adapter, the analytics bridge, the toast
// line and the sandbox's creative screen.
namespace dd {
class ComponentRegistry;
}

void RegisterAdsComponents(dd::ComponentRegistry& reg);
