#pragma once
// The SDL2_image functions for reading pictures and writing screenshots, loaded on the first
// picture (platform/core/shared_library.h), so a run that reads and writes none never loads
// SDL2_image and its decoders (PNG, JPEG, TIFF, WebP...). Main thread.
#include <SDL_image.h>

#include "platform/core/shared_library.h"

// Named without their IMG_ prefix.
#define DD_IMAGE_FUNCTIONS(X) \
    X(IMG_, Load)             \
    X(IMG_, Load_RW)          \
    X(IMG_, SavePNG_RW)

namespace dd {

struct ImageApi {
    DD_IMAGE_FUNCTIONS(DD_LIBRARY_FIELD)
};

// Null, after one log line, when SDL2_image or one of these functions is missing: pictures then
// fail to load and screenshots to save, each with its own error.
const ImageApi* Images();

}  // namespace dd
