/*
 * Connects the drawing, interface and animation components to the names that scene files use.
 * RegisterPresentationComponents installs the loaders that turn mesh, material and sprite names
 * into assets, then declares enum spellings, fields, allowed ranges and callable methods. The
 * loaders share one contract: a null result comes with a reason in `why`. Loading a material can
 * in turn look up a sprite through Assets, so the loaders depend on each other at load time. A
 * rule's value has its own codec, because it accepts two forms.
 */
#include "platform/anim/register_components.h"

#include <cstdlib>

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/scene_camera.h"
#include "platform/scene_io/json_file.h"
#include "platform/scene_io/registry.h"
#include "platform/ui/image_file.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace dd::codec {

// A rule's value: one number for all three components, or [x, y, z].
template <>
struct Codec<RuleValue> {
    // Writes no RuleValue itself: it checks the input and hands back a setter that fills a
    // destination later. The setters capture by value, so they do not depend on locals of this
    // call. The number 0.15 sets (0.15, 0.15, 0.15).
    static bool Decode(const json& value, DecodeContext& ctx, Setter<RuleValue>& out) {
        if (value.is_number()) {
            float f = 0;
            if (!ReadScalar(value, ctx, f)) return false;
            out = [f](RuleValue& dst) { dst = RuleValue(f); };
            return true;
        }
        // Checked before the vector codec is called, so the message names both accepted forms and
        // not just the array.
        if (!value.is_array() || value.size() != 3)
            return ctx.Fail("expected a number or an array of 3 numbers, got " + Describe(value));
        Setter<glm::vec3> vec;
        if (!Codec<glm::vec3>::Decode(value, ctx, vec)) return false;
        // Wraps the vector's setter so that it writes into the `xyz` member of the RuleValue.
        out = [vec](RuleValue& dst) { vec(dst.xyz); };
        return true;
    }
    // Empty because a RuleValue is three plain floats and holds no object reference.
    static void Visit(RuleValue&, FieldVisitor&) {}
};

}  // namespace dd::codec

namespace dd {
namespace {

// Material files hold no references; the codecs only need somewhere to put their messages.
class FileContext final : public DecodeContext {
public:
    // Failing here turns an object reference inside a material into a load error.
    bool FindObject(const std::string&, int&) override {
        return Fail("a material names no objects");
    }
    int ComponentCount(int) const override { return 0; }
    // Must return a reference, so there is no empty answer to give. With ComponentCount at 0 no
    // index is valid, and a call would be a programming error.
    const TypeInfo& ComponentType(int, int) const override { std::abort(); }  // no components
    Id Placeholder(int, int) override { return {}; }
};

// Meshes are built in code, with no file behind them. The names in the message are written out by
// hand, so a new primitive has to be added there as well.
std::shared_ptr<Mesh> LoadPrimitive(const std::string& name, std::string& why) {
    if (auto kind = PrimitiveFromName(name)) return MakePrimitive(*kind);
    why =
        "no such mesh: the meshes are \"sphere\", \"cone\", \"cube\", \"diamond\", \"donut\", "
        "\"quad\", \"cylinder\", \"capsule\", \"pyramid\", \"star\" and \"gear\"";
    return nullptr;
}

std::shared_ptr<Image> LoadSprite(const std::string& name, std::string& why) {
    std::filesystem::path file;
    if (!ContentFile("sprites", name, file, why)) return nullptr;
    // Swaps whatever extension the looked-up path has for .png, or adds it if there is none.
    file.replace_extension(".png");
    std::string reason;
    auto image = LoadImageFile(file, reason);
    // The path is put in front of the reader's reason, so the message tells which picture failed.
    if (!image) why = Assets::DisplayPath(file) + ": cannot read the picture (" + reason + ")";
    return image;
}

// Starts from a default Material and overwrites just the fields present in the file, so an empty
// object is a valid material. One bad field rejects the whole material; a sprite that cannot be
// found does not.
std::shared_ptr<Material> LoadMaterial(const std::string& name, std::string& why) {
    std::filesystem::path file;
    nlohmann::json root;
    // The || stops at the first failure, so the file is read only once a path was found, and `why`
    // keeps the message of the step that failed.
    if (!ContentFile("materials", name, file, why) || !ReadJsonFile(file, root, why))
        return nullptr;
    const std::string shown = Assets::DisplayPath(file);
    if (!root.is_object()) {
        why = shown + ": expected an object of material fields, got " + codec::Describe(root);
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->name = name;
    // One context serves all the fields. That works because the loop returns at the first error,
    // so the message belongs to the current key.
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
        } else if (key == "texture") {
            std::string reason;
            // The two failures differ: "texture": 5 is a mistake in the file and rejects the
            // material, while a name with no sprite leaves `texture` null and `ok` true, so
            // loading goes on.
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
            // An unknown key is an error, so a misspelling such as "colour" is reported instead of
            // silently leaving the default in place.
            ok = ctx.Fail("unknown field (the fields are color, lit, twoSided, grain and texture)");
        }
        if (!ok) {
            why = shown + ": field '" + key + ctx.errorWhere() + "': " + ctx.error();
            return nullptr;
        }
    }
    return material;
}

}  // namespace

// The strings below are a file format: changing one breaks the scene files that use it, while the
// C++ members can be renamed freely. A new component field cannot be set under its name in a scene
// file until it is listed here.
void RegisterPresentationComponents(ComponentRegistry& reg) {
    // These store functions that run later, on lookup, so their order does not matter here. All
    // must be set before the first textured material is loaded, because LoadMaterial asks Assets
    // for an Image.
    Assets::SetLoader<Mesh>(&LoadPrimitive);
    Assets::SetLoader<Material>(&LoadMaterial);
    Assets::SetLoader<Image>(&LoadSprite);
    // Only images are marked optional, in line with LoadMaterial, which carries on without a
    // missing picture.
    Assets::SetOptional<Image>();

    reg.Enum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                          {"UpperCenter", TextAnchor::UpperCenter},
                          {"UpperRight", TextAnchor::UpperRight},
                          {"MiddleLeft", TextAnchor::MiddleLeft},
                          {"MiddleCenter", TextAnchor::MiddleCenter},
                          {"MiddleRight", TextAnchor::MiddleRight},
                          {"LowerLeft", TextAnchor::LowerLeft},
                          {"LowerCenter", TextAnchor::LowerCenter},
                          {"LowerRight", TextAnchor::LowerRight}});
    // Keep these spellings the same as KindName in the animator system, which prints them in its
    // warnings.
    reg.Enum<AnimatorRule::Kind>({{"bool", AnimatorRule::Kind::Bool},
                                  {"float", AnimatorRule::Kind::Float},
                                  {"trigger", AnimatorRule::Kind::Trigger}});
    // ActionName must match these in the same way. Which actions suit which kind is not checked
    // here; the animator system finds that out when the rule runs.
    reg.Enum<AnimatorRule::Action>({{"activate", AnimatorRule::Action::Activate},
                                    {"deactivate", AnimatorRule::Action::Deactivate},
                                    {"moveTo", AnimatorRule::Action::MoveTo},
                                    {"scaleTo", AnimatorRule::Action::ScaleTo},
                                    {"fill", AnimatorRule::Action::Fill},
                                    {"punchScale", AnimatorRule::Action::PunchScale}});
    reg.Enum<ParticleShape>({{"Quad", ParticleShape::Quad}, {"Cube", ParticleShape::Cube}});
    // A record and not a type, since a rule is a plain struct inside Animator's `rules` list and
    // never a component of its own. Its `value` goes through the RuleValue codec above.
    reg.Record<AnimatorRule>("AnimatorRule")
        .Field("parameter", &AnimatorRule::parameter)
        .Field("kind", &AnimatorRule::kind)
        .Field("target", &AnimatorRule::target)
        .Field("action", &AnimatorRule::action)
        .Field("value", &AnimatorRule::value)
        .Field("time", &AnimatorRule::time);

    reg.Type<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    reg.Type<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    reg.Type<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize, FieldRange::Within(1, 500))
        .Field("bold", &Text::bold)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
    reg.Type<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize, FieldRange::Above(0, 100))
        .Field("bold", &TextMesh::bold)
        .Field("color", &TextMesh::color);
    // The range of `fillAmount` is the same 0..1 that a float-driven fill rule clamps to.
    reg.Type<UIImage>("UIImage")
        .Field("color", &UIImage::color)
        .Field("sprite", &UIImage::sprite)
        .Field("fillAmount", &UIImage::fillAmount, FieldRange::Within(0, 1))
        .Field("raycastTarget", &UIImage::raycastTarget)
        .Field("cornerRadius", &UIImage::cornerRadius);
    reg.Type<RawImage>("RawImage")
        .Field("color", &RawImage::color)
        .Field("texture", &RawImage::texture);
    reg.Type<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("pressedTint", &Button::pressedTint);
    // Methods are registered by name alongside the fields, which lets data refer to Show, Hide and
    // Toggle as well as code.
    reg.Type<PanelSwitch>("PanelSwitch")
        .Field("target", &PanelSwitch::target)
        .Method("Show", &PanelSwitch::Show)
        .Method("Hide", &PanelSwitch::Hide)
        .Method("Toggle", &PanelSwitch::Toggle);
    reg.Type<EventTrigger>("EventTrigger")
        .Field("pointerDown", &EventTrigger::pointerDown)
        .Field("pointerUp", &EventTrigger::pointerUp);
    // Only the two methods that take just a trigger name are registered. SetBool and SetFloat need
    // a value too and are called from code.
    reg.Type<Animator>("Animator")
        .Field("rules", &Animator::rules)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
    // The limit on `burstCount` holds for one burst, not for the living total: Play adds to the
    // particles already there, so two full bursts close together make 20000.
    reg.Type<ParticleSystem>("ParticleSystem")
        .Field("burstCount", &ParticleSystem::burstCount, FieldRange::Within(0, 10000))
        .Field("duration", &ParticleSystem::duration, FieldRange::Within(0, 600))
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size, FieldRange::Within(0, 100))
        .Field("palette", &ParticleSystem::palette)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("shape", &ParticleSystem::shape)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("overlay", &ParticleSystem::overlay)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
    // A mesh name resolves through LoadPrimitive, and the renderer's material name through
    // LoadMaterial.
    reg.Type<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    reg.Type<MeshRenderer>("MeshRenderer")
        .Field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
    // The file name is "Camera" although the class is SceneCamera. The field of view stops short
    // of 180 degrees, where the tangent of the half angle has no finite value, and the near plane
    // must lie above 0 because a perspective depth range breaks down there.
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
