/*
 * Converts a surface to RGBA bytes and copies it into an Image; `out` is left untouched if the
 * conversion fails.
 */
#include "platform/ui/sdl_surface.h"

#include <algorithm>

#include "platform/core/sdl_api.h"

namespace dd {

bool SurfaceToImage(SDL_Surface* surface, Image& out, std::string& why) {
    const SdlApi& sdl = *Sdl();
    SDL_Surface* rgba = sdl.ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        why = sdl.GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    sdl.LockSurface(rgba);
    const size_t row = size_t(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so the source steps by pitch while the tightly packed destination
        // steps by width * 4.
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        std::copy_n(src, row, out.pixels.data() + size_t(y) * row);
    }
    sdl.UnlockSurface(rgba);
    sdl.FreeSurface(rgba);
    return true;
}

}  // namespace dd
