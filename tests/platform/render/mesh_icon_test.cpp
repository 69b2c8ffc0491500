// A mesh icon painted on first use: sized at once, painted only when realised, and then the same
// picture as one painted at once.
#include "platform/render/mesh_icon.h"

#include <gtest/gtest.h>

#include "platform/render/primitives.h"

namespace dd {
namespace {

TEST(MeshIcon, PaintedOnFirstUseIsThePictureOfAnIconPaintedAtOnce) {
    std::shared_ptr<Mesh> cube = MakePrimitive(Primitive::Cube);
    const MeshIconDef def{.size = 40, .colour = {200, 80, 40, 255}};
    std::shared_ptr<Image> lazy = MeshIconOnFirstUse(cube, def);
    EXPECT_EQ(lazy->width, 40);
    EXPECT_EQ(lazy->height, 40);
    EXPECT_TRUE(lazy->pixels.empty());
    const std::uint64_t before = lazy->revision;
    lazy->Realise();
    EXPECT_EQ(lazy->pixels, RenderMeshIcon(*cube, def)->pixels);
    EXPECT_GT(lazy->revision, before);  // a GPU copy of the unpainted picture is stale
    lazy->pixels[0] = 9;
    lazy->Realise();  // painted once only
    EXPECT_EQ(lazy->pixels[0], 9);
}

}  // namespace
}  // namespace dd
