#pragma once
// Holds the mesh an object is drawn with. The mesh is shared: several filters may hold the same
// one.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace dd {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace dd
