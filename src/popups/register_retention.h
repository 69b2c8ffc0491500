#pragma once
// The rate, share, exit, menu ad, cross-promotion, social, full-screen and reminder components.
namespace dd {
class ComponentRegistry;
}

void RegisterRetentionComponents(dd::ComponentRegistry& reg);
