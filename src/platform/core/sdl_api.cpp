/*
 * Loads SDL2 on demand and fills its function table by expanding DD_SDL_FUNCTIONS into one bind
 * per entry.
 */
#include "platform/core/sdl_api.h"

namespace dd {

const SdlApi* Sdl() {
    return LoadLibraryApiOnce<SdlApi>(
        "libSDL2-2.0.so.0",
        []([[maybe_unused]] SharedLibrary& library, SdlApi& api) {
            DD_SDL_FUNCTIONS(DD_LIBRARY_BIND)
        },
        "SDL", "no window, sound, text or pictures");
}

}  // namespace dd
