#pragma once
// Hands a filter's mesh the work of building it, run by its first draw (dd::Mesh::pending), so a
// run that never draws never builds it. `build(owner, mesh)` runs only while the owner lives.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh_filter.h"

template <class Owner, class Build>
void BuildWhenDrawn(dd::MeshFilter* filter, Owner* owner, Build build) {
    if (!filter) return;
    if (!filter->mesh) filter->mesh = std::make_shared<dd::Mesh>();
    filter->mesh->pending = [self = dd::Ref<Owner>(owner), build](dd::Mesh& out) {
        if (Owner* o = self.get()) build(*o, out);
    };
}
