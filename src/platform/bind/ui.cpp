/*
 * Installs the sprite loader and gives the UI components their scene-file names, with their
 * fields, limits and callable methods. Components such as UIImage name a picture, and the loader
 * turns that name into an Image read from a PNG file; the material loader in render.cpp asks for
 * its textures through the same asset type.
 */
#include "platform/bind/register_engine.h"

#include "platform/render/image.h"
#include "platform/scene_io/json_file.h"
#include "platform/scene_io/registry.h"
#include "platform/ui/image_file.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace dd {
namespace {

// Returns null with the reason in `why` when the name gives no path or the picture cannot be read.
std::shared_ptr<Image> LoadSprite(const std::string& name, std::string& why) {
    std::filesystem::path file;
    if (!ContentFile("sprites", name, file, why)) return nullptr;
    // LoadMaterial reads the path from ContentFile as JSON, so the extension is swapped here:
    // coin.json becomes coin.png. It has to happen before the load, and it also makes the error
    // below name the PNG.
    file.replace_extension(".png");
    // Kept apart from `why`, so that the final message can put the path in front of it.
    std::string reason;
    auto image = LoadImageFile(file, reason);
    if (!image) why = Assets::DisplayPath(file) + ": cannot read the picture (" + reason + ")";
    return image;
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& reg) {
    Assets::SetLoader<Image>(&LoadSprite);
    // Marks images as optional, which render.cpp does not do for meshes and materials.
    Assets::SetOptional<Image>();

    // Each name gives the vertical place first, then the horizontal one, and scenes must spell it
    // exactly so.
    reg.Enum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                          {"UpperCenter", TextAnchor::UpperCenter},
                          {"UpperRight", TextAnchor::UpperRight},
                          {"MiddleLeft", TextAnchor::MiddleLeft},
                          {"MiddleCenter", TextAnchor::MiddleCenter},
                          {"MiddleRight", TextAnchor::MiddleRight},
                          {"LowerLeft", TextAnchor::LowerLeft},
                          {"LowerCenter", TextAnchor::LowerCenter},
                          {"LowerRight", TextAnchor::LowerRight}});
    reg.Type<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    // No limits are given here, so an anchor or pivot outside 0..1 is not held back by a range.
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
    // Sized by characterSize, with its own limits, where Text above uses fontSize from 1 to 500; a
    // value cannot simply be carried from one to the other.
    reg.Type<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize, FieldRange::Above(0, 100))
        .Field("bold", &TextMesh::bold)
        .Field("color", &TextMesh::color);
    // fillAmount is a fraction, so 0.25 means a quarter; cornerRadius has no limits here, unlike
    // shadow.
    reg.Type<UIImage>("UIImage")
        .Field("color", &UIImage::color)
        .Field("sprite", &UIImage::sprite)
        .Field("fillAmount", &UIImage::fillAmount, FieldRange::Within(0, 1))
        .Field("raycastTarget", &UIImage::raycastTarget)
        .Field("cornerRadius", &UIImage::cornerRadius)
        .Field("shadow", &UIImage::shadow, FieldRange::Within(0, 200));
    reg.Type<RawImage>("RawImage")
        .Field("color", &RawImage::color)
        .Field("texture", &RawImage::texture);
    reg.Type<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("pressedTint", &Button::pressedTint);
    // The method strings are part of the scene format as much as the field names: renaming
    // "Toggle" would break scenes that call it.
    reg.Type<PanelSwitch>("PanelSwitch")
        .Field("target", &PanelSwitch::target)
        .Method("Show", &PanelSwitch::Show)
        .Method("Hide", &PanelSwitch::Hide)
        .Method("Toggle", &PanelSwitch::Toggle);
    reg.Type<EventTrigger>("EventTrigger")
        .Field("pointerDown", &EventTrigger::pointerDown)
        .Field("pointerUp", &EventTrigger::pointerUp);
}

}  // namespace dd
