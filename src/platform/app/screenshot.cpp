#include "platform/app/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.h"

namespace dd {

Image CaptureFrame(GlRenderer& renderer, glm::ivec2 drawableSize) {
    return renderer.ReadPixels(drawableSize);
}

bool WritePng(const Image& image, const std::string& path) {
    if (image.IsEmpty() || !image.IsWellFormed()) {
        log::Error("SCREENSHOT: ", path, ": nothing to write (", image.width, "x", image.height,
                   " image)");
        return false;
    }
    // The surface only borrows the pixels; SDL_image does not write through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log::Error("SCREENSHOT: ", path, ": ", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log::Error("SCREENSHOT: cannot write ", path, ": ", IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

bool SaveScreenshot(GlRenderer& renderer, glm::ivec2 drawableSize, const std::string& path) {
    return WritePng(CaptureFrame(renderer, drawableSize), path);
}

}  // namespace dd
