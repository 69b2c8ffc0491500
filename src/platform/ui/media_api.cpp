/*
 * Gives access to the SDL2_ttf and SDL2_image function tables: each accessor passes
 * LoadLibraryApiOnce a library name, a binder that expands its function list, and the words for
 * the log.
 */
#include "platform/ui/image_api.h"
#include "platform/ui/ttf_api.h"

namespace dd {

const TtfApi* Ttf() {
    return LoadLibraryApiOnce<TtfApi>(
        "libSDL2_ttf-2.0.so.0",
        []([[maybe_unused]] SharedLibrary& library, TtfApi& api) {
            DD_TTF_FUNCTIONS(DD_LIBRARY_BIND)
        },
        "TEXT", "no text will be drawn");
}

const ImageApi* Images() {
    return LoadLibraryApiOnce<ImageApi>(
        "libSDL2_image-2.0.so.0",
        []([[maybe_unused]] SharedLibrary& library, ImageApi& api) {
            DD_IMAGE_FUNCTIONS(DD_LIBRARY_BIND)
        },
        "IMAGE", "no picture can be read or written");
}

}  // namespace dd
