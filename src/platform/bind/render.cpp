/*
 * Registers the mesh, renderer and camera components and installs the loaders that turn mesh and
 * material names into assets. A mesh name is looked up among the built-in primitives; a material
 * name leads to a JSON file whose keys are decoded one by one into a new Material. Both loaders
 * report failure in the same way, with a null pointer and the reason in `why`. A material may in
 * turn ask Assets for an image, which runs one asset lookup inside another.
 */
#include "platform/bind/register_engine.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/scene_camera.h"
#include "platform/scene_io/json_file.h"
#include "platform/scene_io/registry.h"

namespace dd {
namespace {

// Material files hold no references; the codecs only need somewhere to put their messages.
class FileContext final : public DecodeContext {
public:
    // Fails the decode with a message, should a codec ever ask for an object.
    bool FindObject(const std::string&, int&) override {
        return Fail("a material names no objects");
    }
    int ComponentCount(int) const override { return 0; }
    // Has no type to return a reference to, so it aborts; ComponentCount is 0, so no index is
    // valid here.
    const TypeInfo& ComponentType(int, int) const override { std::abort(); }  // no components
    Id Placeholder(int, int) override { return {}; }
};

std::shared_ptr<Mesh> LoadPrimitive(const std::string& name, std::string& why) {
    // Tests whether the name was found, not which kind it is, so a kind whose value is zero still
    // counts.
    if (auto kind = PrimitiveFromName(name)) return MakePrimitiveWhenDrawn(*kind);
    // This list is written by hand: a primitive added to PrimitiveFromName has to be added here
    // too.
    why =
        "no such mesh: the meshes are \"sphere\", \"cone\", \"cube\", \"diamond\", \"donut\", "
        "\"quad\", \"cylinder\", \"capsule\", \"pyramid\", \"star\" and \"gear\"";
    return nullptr;
}

std::shared_ptr<Material> LoadMaterial(const std::string& name, std::string& why) {
    std::filesystem::path file;
    nlohmann::json root;
    // The order matters: ReadJsonFile needs the path that ContentFile puts in `file`, and is
    // skipped when that fails.
    if (!ContentFile("materials", name, file, why) || !ReadJsonFile(file, root, why))
        return nullptr;
    const std::string shown = Assets::DisplayPath(file);
    // Must come before the loop, because it.key() throws on anything but an object.
    if (!root.is_object()) {
        why = shown + ": expected an object of material fields, got " + codec::Describe(root);
        return nullptr;
    }
    // Keys absent from the file keep the Material's own defaults, so {} gives a default material
    // that has just its name set.
    auto material = std::make_shared<Material>();
    material->name = name;
    // One context serves the whole file; the loop returns at the first error, so messages from two
    // keys never mix.
    FileContext ctx;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        bool ok = true;
        if (key == "color") {
            ok = codec::ReadColor(*it, ctx, material->color);
        } else if (key == "lit") {
            ok = codec::ReadScalar(*it, ctx, material->lit);
        } else if (key == "twoSided") {
            ok = codec::ReadScalar(*it, ctx, material->twoSided);
        } else if (key == "grain") {
            ok = codec::ReadScalar(*it, ctx, material->grain);
        } else if (key == "shine") {
            ok = codec::ReadScalar(*it, ctx, material->shine);
        } else if (key == "texture") {
            std::string reason;
            // A wrong type fails the whole material, while a well-formed name with no picture
            // behind it is just logged below. The check also keeps get<std::string>() from
            // throwing.
            if (!it->is_string()) {
                ok = ctx.Fail("expected a sprite name, got " + codec::Describe(*it));
            } else if (!(material->texture =
                             Assets::Find<Image>(it->get<std::string>(), &reason))) {
                // A picture is optional: the material draws in its colour alone.
                log::Problem("ASSETS: ", shown, ": field 'texture': missing sprite '",
                             it->get<std::string>(), "'", reason.empty() ? "" : ": " + reason,
                             "; drawn without it");
            }
        } else {
            // Refusing unknown keys brings a misspelling such as "colour" to light instead of
            // silently leaving the default.
            ok = ctx.Fail(
                "unknown field (the fields are color, lit, twoSided, grain, shine and texture)");
        }
        // The one exit for bad fields: it joins the file, the key and the context's own message,
        // and the half-filled material is dropped.
        if (!ok) {
            why = shown + ": field '" + key + ctx.errorWhere() + "': " + ctx.error();
            return nullptr;
        }
    }
    return material;
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& reg) {
    Assets::SetLoader<Mesh>(&LoadPrimitive);
    Assets::SetLoader<Material>(&LoadMaterial);

    reg.Type<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    reg.Type<MeshRenderer>("MeshRenderer")
        .Field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
    // Scenes say "Camera", though the class is SceneCamera. The field of view stops short of 0 and
    // 180 degrees, where a perspective projection breaks down.
    reg.Type<SceneCamera>("Camera")
        .Field("fieldOfView", &SceneCamera::fieldOfView, FieldRange::Within(1, 179))
        .Field("nearClipPlane", &SceneCamera::nearClipPlane, FieldRange::Above(0, 1000))
        .Field("farClipPlane", &SceneCamera::farClipPlane, FieldRange::Above(0, 1e5))
        .Field("backgroundColor", &SceneCamera::backgroundColor)
        .Field("minAspect", &SceneCamera::minAspect, FieldRange::Within(0, 10))
        .Field("maxAspect", &SceneCamera::maxAspect, FieldRange::Within(0, 10))
        .Field("eyeDistanceScale", &SceneCamera::eyeDistanceScale, FieldRange::Above(0, 100))
        .Field("focusDepth", &SceneCamera::focusDepth, FieldRange::Above(0, 1e4));
}

}  // namespace dd
