#pragma once
// A small picture of a mesh drawn on the CPU: catalogue icons and other previews that must exist
// headless too, where there is no GPU. The mesh is seen from the front and a little above and to
// the side (so a cube shows three faces), scaled to fill the picture, flat-lit from the upper
// left; the background is transparent. Nothing is retained.
#include <memory>

#include "platform/render/image.h"
#include "platform/render/mesh.h"

namespace dd {

struct MeshIconDef {
    int size = 128;                    // pixels, square; below 8 counts as 8
    Rgba8 colour{255, 255, 255, 255};  // the lit colour; shadows go down to 35 % of it
    float yawDegrees = 30;             // turn about the vertical axis
    float pitchDegrees = 25;           // tilt towards the viewer, seen from above
};

// An empty mesh, or one without triangles, gives a fully transparent picture.
std::shared_ptr<Image> RenderMeshIcon(const Mesh& mesh, const MeshIconDef& def = {});
// The same picture, painted when it is first realised (Image::Realise); the mesh is kept until
// then, and made then if it is still to be (Mesh::Prepare).
std::shared_ptr<Image> MeshIconOnFirstUse(std::shared_ptr<Mesh> mesh, const MeshIconDef& def = {});

}  // namespace dd
