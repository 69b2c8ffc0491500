#include "platform/render/mesh_renderer.h"

namespace dd {

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o), sharedMaterial(o.sharedMaterial), sortingOrder(o.sortingOrder) {
    // An instance copied from an object that had its own material gets its own again.
    if (o.ownsMaterial_ && o.sharedMaterial) {
        sharedMaterial = std::make_shared<Material>(*o.sharedMaterial);
        ownsMaterial_ = true;
    }
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (!ownsMaterial_) {
        auto copy = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                   : std::make_shared<Material>();
        copy->name += " (Instance)";
        sharedMaterial = std::move(copy);
        ownsMaterial_ = true;
    }
    return sharedMaterial;
}

}  // namespace dd
