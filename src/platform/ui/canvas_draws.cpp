/*
 * Turns the UI elements of a sorting range into a flat list of canvas draws, in the order the
 * elements come, so later ones land on top. Each element's rect, scale, rotation and pivot are
 * gathered into a Placement, which the Append helpers turn into shadow and lip, face, gloss, raw
 * image and text. Layout stays y-up until Placement::Draw flips it to top-down. Pictures are sized
 * from the unscaled rect in screen pixels, and the element's scale only stretches the draw, so a
 * scale animation keeps asking for the same picture.
 */
#include "platform/ui/canvas_draws.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas_fit.h"
#include "platform/ui/rounded_rect.h"
#include "platform/ui/shared_text.h"
#include "platform/ui/ui_tree.h"
#include "platform/ui/widgets.h"

namespace dd {
namespace {

constexpr int kMaxRoundedSide = 2048;  // pixels; larger panels stretch their picture

glm::vec4 Tinted(Color c, Color tint) {
    return c.vec4() * tint.vec4();
}

// Where one element draws, in canvas units both ways.
struct Placement {
    Rect rect;                 // y-up, scaled
    glm::vec2 scale{1.0f};     // the element's own scale with its ancestors'
    glm::vec2 unscaled{0.0f};  // the rect's size before that scale
    float rotation = 0;
    glm::vec2 pivot{0.5f};  // y-up fraction of the rect

    // The top-left corner in y-up terms is y + height. The pivot flips with the axis: 0.25 up from
    // the bottom becomes 0.75 down from the top.
    CanvasDraw Draw() const {
        CanvasDraw d;
        d.position = CanvasToTopDown({rect.x, rect.y + rect.height});
        d.size = {rect.width, rect.height};
        d.rotationDegrees = rotation;
        d.pivot = {pivot.x, 1.0f - pivot.y};
        return d;
    }
    // A sub-rect (y-up, top-left corner at `topLeft`) turning about the element's pivot.
    CanvasDraw Draw(glm::vec2 topLeft, glm::vec2 size) const {
        CanvasDraw d;
        d.position = CanvasToTopDown(topLeft);
        d.size = size;
        d.rotationDegrees = rotation;
        const glm::vec2 pivotPoint =
            CanvasToTopDown({rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height});
        // The pivot becomes a fraction of the sub-rect and may fall outside 0 to 1. With the
        // element's pivot at x 100, a part 40 wide starting at 120 gets (100 - 120) / 40 = -0.5.
        // Neither side of `size` may be zero.
        d.pivot = (pivotPoint - d.position) / size;
        return d;
    }
};

std::shared_ptr<const Image> Rounded(const Placement& at, int cornerRadius, float pixelsPerUnit) {
    glm::vec2 px = at.unscaled * pixelsPerUnit;
    float radius = float(cornerRadius) * pixelsPerUnit;
    const float longest = std::max(px.x, px.y);
    if (longest > float(kMaxRoundedSide)) {
        // Both sides and the radius shrink by one factor, so the corners keep their shape when the
        // picture is stretched back: 4096 x 1024 with radius 64 becomes 2048 x 512 with radius 32.
        const float k = float(kMaxRoundedSide) / longest;
        px *= k;
        radius *= k;
    }
    const int w = int(std::lround(px.x)), h = int(std::lround(px.y)), r = int(std::lround(radius));
    if (w < 2 || h < 2 || r < 1) return nullptr;  // too small to show a corner: a plain rect
    return RoundedRectImage(w, h, r);
}

// A raised image's soft shadow and lip, drawn where the face stands unpressed (`rest`).
void AppendDepth(const UIImage& image, const Placement& rest, Color tint, float pixelsPerUnit,
                 std::vector<CanvasDraw>& out) {
    // The image's shadow value is in the element's own units, so it takes the element's scale. A
    // shadow of 10 at scale 0.5 puts the lip 5 units down and the soft shadow 8.
    const float depth = float(image.shadow) * rest.scale.y;
    const glm::vec4 face = Tinted(image.color, tint);
    const auto rounded = Rounded(rest, image.cornerRadius, pixelsPerUnit);
    Placement soft = rest;
    soft.rect.y -= depth * 1.6f;
    CanvasDraw d = soft.Draw();
    d.colour = {0.0f, 0.0f, 0.0f, 0.22f * face.a};
    d.image = rounded;
    out.push_back(d);
    Placement lip = rest;
    lip.rect.y -= depth;
    d = lip.Draw();
    d.colour = {face.r * 0.62f, face.g * 0.62f, face.b * 0.62f, face.a};
    d.image = rounded;
    out.push_back(std::move(d));
}

// The gloss on a raised face's upper part.
void AppendGloss(const UIImage& image, const Placement& at, float pixelsPerUnit,
                 std::vector<CanvasDraw>& out) {
    Placement gloss = at;
    const float insetX = at.rect.width * 0.05f;
    // Measured from the rect's bottom, the gloss spans 52% to 92% of the height: on a 200 x 100
    // face it is 180 x 40, starting 10 in and 52 up.
    gloss.rect = {at.rect.x + insetX, at.rect.y + at.rect.height * 0.52f,
                  at.rect.width - 2 * insetX, at.rect.height * 0.40f};
    // Rounded() works from the unscaled size, so the scale already in the rect is divided out
    // again.
    gloss.unscaled = glm::vec2(gloss.rect.width, gloss.rect.height) / at.scale;
    // A radius above half the strip's height would not fit: a strip 40 high limits a corner radius
    // of 24 to 20.
    const int radius = std::min(image.cornerRadius, int(gloss.unscaled.y / 2));
    CanvasDraw d = gloss.Draw();
    d.colour = {1.0f, 1.0f, 1.0f, 0.12f * image.color.a};
    d.image = Rounded(gloss, radius, pixelsPerUnit);
    out.push_back(std::move(d));
}

// Shadow, gloss and sinking all depend on this one test, so an image that draws no lip never sinks
// either.
bool Raised(const UIImage& image) {
    return image.shadow > 0 && image.cornerRadius > 0 && !image.sprite;
}

void AppendImage(const UIImage& image, const Placement& at, Color tint, float pixelsPerUnit,
                 std::vector<CanvasDraw>& out) {
    CanvasDraw d = at.Draw();
    d.colour = Tinted(image.color, tint);
    d.fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.sprite) {
        image.sprite->Realise();
        d.image = image.sprite;
    } else if (image.cornerRadius > 0) {
        d.image = Rounded(at, image.cornerRadius, pixelsPerUnit);
    }
    out.push_back(std::move(d));
    // A raised image without a Button on the same object keeps its shadow and lip but gets no
    // gloss.
    if (Raised(image) && image.gameObject().GetComponent<Button>())
        AppendGloss(image, at, pixelsPerUnit, out);
}

// How far a pressed raised button has sunk the element: the depth of every pressed raised
// button it stands on, itself included.
float Sunk(const GameObject& o) {
    float sunk = 0;
    // The walk starts at the element and climbs to the root, so a label or icon inside a button
    // moves down with its face.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        const auto* b = g.GetComponent<Button>();
        if (!b || b->pressAmount <= 0) continue;
        // Same depth as in AppendDepth, times the press amount: shadow 10 at scale 2, half
        // pressed, sinks 10 units. At a press amount of 1 the face lies exactly over its lip.
        if (const auto* i = g.GetComponent<UIImage>(); i && i->enabled() && Raised(*i))
            sunk += b->pressAmount * float(i->shadow) * std::abs(t->lossyScale().y);
    }
    return sunk;
}

void AppendRawImage(const RawImage& raw, const Placement& at, Color tint,
                    std::vector<CanvasDraw>& out) {
    CanvasDraw d = at.Draw();
    d.colour = Tinted(raw.color, tint);
    if (raw.texture) raw.texture->Realise();
    d.image = raw.texture;
    out.push_back(std::move(d));
}

TextAlign Column(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Centre;
    }
}

int Row(TextAnchor a) {  // 0 upper, 1 middle, 2 lower
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 2;
        default:
            return 1;
    }
}

void AppendText(const Text& text, const Placement& at, float pixelsPerUnit,
                std::vector<CanvasDraw>& out) {
    if (text.text.empty() || text.fontSize <= 0) return;
    TextStyle style;
    // At least one pixel, since a small font on a small screen could round to 0. The element's
    // scale is left out here and applied to the draw size below.
    style.pixelSize = std::max(1, int(std::lround(float(text.fontSize) * pixelsPerUnit)));
    style.bold = text.bold;
    style.align = Column(text.alignment);
    // Drawn white and tinted, so a colour fade re-rasterises nothing. Wrapped only when too
    // wide: SDL_ttf may widen a wrapped picture to the whole wrap width.
    const int wrap = int(std::lround(at.unscaled.x * pixelsPerUnit));
    // The first render is unwrapped and gives the natural width; only text wider than the rect is
    // rendered a second time. A rect that rounds to 0 pixels wide leaves the text unwrapped.
    auto image = SharedTextRasterizer().Render(text.text, style);
    if (wrap >= 1 && image->width > wrap) {
        style.wrapWidth = wrap;
        image = SharedTextRasterizer().Render(text.text, style);
    }
    if (image->IsEmpty()) return;
    // From pixels back to canvas units, then scaled: a picture 300 pixels wide at 2 pixels per
    // unit and scale 0.5 covers 75 units.
    const glm::vec2 size = glm::vec2(image->width, image->height) / pixelsPerUnit * at.scale;
    const Rect& r = at.rect;
    float left = r.x;
    if (style.align == TextAlign::Centre) left = r.x + (r.width - size.x) / 2;
    if (style.align == TextAlign::Right) left = r.x + r.width - size.x;
    // Starts as the lower row, with the text's bottom on the rect's bottom. For the middle row,
    // text 40 high in a rect 100 high at y 0 has its top at 70, leaving 30 above and below. Text
    // larger than the rect runs over its edges.
    float top = r.y + size.y;
    if (Row(text.alignment) == 0) top = r.y + r.height;
    if (Row(text.alignment) == 1) top = r.y + (r.height + size.y) / 2;
    CanvasDraw d = at.Draw({left, top}, size);
    // Only the text's own colour counts here; a button's pressed tint is not applied.
    d.colour = text.color.vec4();
    d.image = image;
    out.push_back(std::move(d));
}

}  // namespace

void AppendCanvasDraws(const Engine& engine, glm::ivec2 screenSize, std::vector<CanvasDraw>& out,
                       SortingRange range) {
    const float pixelsPerUnit = FitCanvas(glm::vec2(screenSize)).scale;
    for (RectTransform* rt : UiElementsInDrawOrder(engine, range)) {
        const GameObject& o = rt->gameObject();
        Placement at;
        at.rect = rt->CanvasRect();
        // A mirrored element has a negative scale; the absolute value keeps sizes and depths
        // positive.
        at.scale = glm::abs(glm::vec2(rt->transform().lossyScale()));
        // Also keeps the division on the next line, and the one in AppendGloss, away from zero.
        if (at.scale.x < 1e-6f || at.scale.y < 1e-6f) continue;  // scaled to nothing
        at.unscaled = glm::abs(glm::vec2(at.rect.width, at.rect.height)) / at.scale;
        at.rotation = rt->transform().eulerAngles().z;
        at.pivot = rt->pivot;

        Color tint = Color::White();
        // The tint comes from a Button on this very object, so children of a pressed button keep
        // their colours. White leaves colours unchanged.
        if (auto* b = o.GetComponent<Button>(); b && b->enabled() && b->interactable && b->pressed)
            tint = b->pressedTint;
        const auto* image = o.GetComponent<UIImage>();
        // Must run before the rect is lowered below: the shadow and lip stay at rest while the
        // face sinks onto them.
        if (image && image->enabled() && Raised(*image))
            AppendDepth(*image, at, tint, pixelsPerUnit, out);
        // Moves everything drawn after this point, so the face, gloss, raw image and text sink
        // together.
        at.rect.y -= Sunk(o);
        if (image && image->enabled()) AppendImage(*image, at, tint, pixelsPerUnit, out);
        if (auto* raw = o.GetComponent<RawImage>(); raw && raw->enabled())
            AppendRawImage(*raw, at, tint, out);
        if (auto* text = o.GetComponent<Text>(); text && text->enabled())
            AppendText(*text, at, pixelsPerUnit, out);
    }
}

}  // namespace dd
