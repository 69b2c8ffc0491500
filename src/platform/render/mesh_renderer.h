#pragma once
// Draws the object's MeshFilter mesh with a material.
//   sharedMaterial  the material asset, shared with other renderers
//   material()      this renderer's own copy, made on first call (later edits of the shared
//                   material no longer reach it)
#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace dd {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;
    int sortingOrder = 0;  // among transparent draws; lower first

    std::shared_ptr<Material> material();
    bool HasOwnMaterial() const { return ownsMaterial_; }

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o);  // a copy shares the original's material asset again

private:
    bool ownsMaterial_ = false;
};

}  // namespace dd
