/*
 * Builds and checks RGBA8 pictures and reads or writes single pixels; Filled(), At() and Set()
 * share one byte layout, row after row with four bytes to a pixel.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <cassert>

namespace dd {

bool Image::IsWellFormed() const {
    // The sign tests come first because a negative side would turn into a huge size_t in the
    // product below.
    return width >= 0 && height >= 0 &&
           pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

Image Image::Filled(int width, int height, Rgba8 colour) {
    Image image;
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = colour.r;
        image.pixels[i + 1] = colour.g;
        image.pixels[i + 2] = colour.b;
        image.pixels[i + 3] = colour.a;
    }
    return image;
}

Rgba8 Image::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height && "Image::At outside the picture");
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Image::Set(int x, int y, Rgba8 colour) {
    assert(x >= 0 && y >= 0 && x < width && y < height && "Image::Set outside the picture");
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    pixels[i] = colour.r;
    pixels[i + 1] = colour.g;
    pixels[i + 2] = colour.b;
    pixels[i + 3] = colour.a;
}

}  // namespace dd
