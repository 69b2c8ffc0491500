/*
 * Turns text objects into textured quads appended to the frame's draw list. Each candidate goes
 * through one pass: its depth along the view axis gives the on-screen scale, that scale gives a
 * font size, and the shared rasteriser's image then gives the quad its proportions. Texts that
 * can't be seen or have no size drop out before the costlier steps.
 */
#include "platform/ui/world_text.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/render/primitives.h"
#include "platform/ui/shared_text.h"
#include "platform/ui/widgets.h"

namespace dd {
namespace {

constexpr float kLineToFont = 1.17f;  // DejaVu Sans line height over its pixel size

// Rounds up to a multiple of 8, so small size changes share one raster: a 100 pixel line gives
// 85.5, then 86, then 88. The clamp keeps the result within 8 to 256.
int FontPixels(float linePixels) {
    const int stepped = (int(std::ceil(linePixels / kLineToFont)) + 7) / 8 * 8;
    return std::clamp(stepped, 8, 256);
}

}  // namespace

void AppendWorldText(const Engine& engine, const Camera& camera, glm::ivec2 screenSize,
                     std::vector<WorldDraw>& out) {
    static const std::shared_ptr<const Mesh> quad = MakePrimitive(Primitive::Quad);
    const glm::vec3 forward = camera.rotation * glm::vec3(0, 0, 1);
    const float aspect = float(std::max(screenSize.x, 1)) / float(std::max(screenSize.y, 1));
    for (TextMesh* t : engine.FindObjectsOfType<TextMesh>()) {
        if (t->text.empty() || t->characterSize <= 0) continue;
        const glm::vec3 position = t->transform().position();
        const glm::vec3 scale = t->transform().lossyScale();
        const float depth = glm::dot(position - camera.position, forward);
        const float halfHeight = HalfHeightAt(camera, aspect, depth);
        // Besides dropping text nearer than the near plane, this keeps the division below away
        // from zero.
        if (depth <= camera.nearClip || halfHeight <= 0) continue;
        const float pixelsPerUnit = float(std::max(screenSize.y, 1)) / (2 * halfHeight);
        TextStyle style;
        // A mirrored object has a negative scale, so the sign is dropped for the font size; the
        // model matrix keeps it.
        style.pixelSize = FontPixels(t->characterSize * std::abs(scale.y) * pixelsPerUnit);
        style.bold = t->bold;
        style.align = TextAlign::Centre;
        const auto image = SharedTextRasterizer().Render(t->text, style);
        if (image->IsEmpty()) continue;
        // The image holds all lines, so the quad's height must too: "A\nB" at characterSize 0.5 is
        // 1 unit high, and a 200 by 100 image makes it 2 wide.
        const float lines = float(1 + std::ranges::count(t->text, '\n'));
        const float height = t->characterSize * lines;
        const float width = height * float(image->width) / float(image->height);
        WorldDraw d;
        d.mesh = quad;
        d.model = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(camera.rotation) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(width * scale.x, height * scale.y, 1));
        d.colour = t->color.vec4();
        d.lit = false;
        d.texture = image;
        d.twoSided = true;
        out.push_back(std::move(d));
    }
}

}  // namespace dd
