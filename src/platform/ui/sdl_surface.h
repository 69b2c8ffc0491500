#pragma once
// SDL surfaces (what SDL_ttf and SDL_image hand back) as the engine's images. Main thread.
#include <SDL.h>

#include <string>

#include "platform/render/image.h"

namespace dd {

// Copies any surface into `out` as RGBA8, top row first; false with SDL's reason in `why` when
// it cannot be converted. The surface stays the caller's. Needs SDL2 loaded (sdl_api.h).
bool SurfaceToImage(SDL_Surface* surface, Image& out, std::string& why);

}  // namespace dd
