/*
 * Registers ten primitive meshes under the names that skin files give in their `mesh` field; the
 * first five are also the SHAPES page's shapes.
 */
#include "shop/ball_skins.h"

#include <utility>

#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/scene_io/assets.h"

void RegisterBallSkins() {
    const std::pair<const char*, dd::Primitive> skins[] = {
        {"Ball", dd::Primitive::Sphere},     {"Cone", dd::Primitive::Cone},
        {"Cube", dd::Primitive::Cube},       {"Diamond", dd::Primitive::Diamond},
        {"Donut", dd::Primitive::Donut},     {"Cylinder", dd::Primitive::Cylinder},
        {"Capsule", dd::Primitive::Capsule}, {"Pyramid", dd::Primitive::Pyramid},
        {"Star", dd::Primitive::Star},       {"Gear", dd::Primitive::Gear}};
    // 2.6 is twice the collider's radius of 1.3, that is, its diameter.
    for (auto [name, kind] : skins)
        dd::Assets::Register<dd::Mesh>(name, dd::MakePrimitiveWhenDrawn(kind, 2.6f));
}
