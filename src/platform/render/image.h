#pragma once
// An RGBA8 picture in CPU memory: text, sprites, screenshots. Shared through
// std::shared_ptr<const Image> once finished; the renderer keeps a GPU copy per image and
// re-uploads it only when `revision` changed (call MarkChanged() after editing the pixels).
//
// Rows are stored top row first. Texture coordinates address it with (0, 0) at the bottom-left
// and (1, 1) at the top-right, as mesh uvs do.
#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/realise_once.h"

namespace dd {

using Rgba8 = glm::u8vec4;

struct Image {
    int width = 0;                     // pixels
    int height = 0;                    // pixels
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a (straight alpha)
    std::uint64_t revision = 0;
    // How to paint the pixels on first use, or empty: Realise() runs it once and forgets it.
    // Pictures the game draws itself come this way (width and height set, pixels still empty),
    // so that a headless run, which shows nothing, never paints them. Whoever hands an image to
    // the renderer, or reads its pixels, realises it first.
    std::function<void(Image&)> paint = nullptr;

    void Realise() { RealiseOnce(paint, *this); }

    void MarkChanged() { ++revision; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // True when pixels holds exactly width * height * 4 bytes.
    bool IsWellFormed() const;

    // A width x height picture of one colour; sizes below 0 count as 0.
    static Image Filled(int width, int height, Rgba8 colour);

    // Pixel (x, y), y counted from the top row. The caller keeps x, y inside the picture.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 colour);
};

}  // namespace dd
