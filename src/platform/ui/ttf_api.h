#pragma once
// The SDL2_ttf functions text rasterising uses, loaded when the first text is drawn
// (platform/core/shared_library.h), so a run that draws no text never loads SDL2_ttf and its
// font stack (FreeType, HarfBuzz). Main thread.
#include <SDL_ttf.h>

#include "platform/core/shared_library.h"

// Named without their TTF_ prefix.
#define DD_TTF_FUNCTIONS(X)      \
    X(TTF_, Init)                \
    X(TTF_, Quit)                \
    X(TTF_, OpenFont)            \
    X(TTF_, CloseFont)           \
    X(TTF_, SetFontWrappedAlign) \
    X(TTF_, RenderUTF8_Blended_Wrapped)

namespace dd {

struct TtfApi {
    DD_TTF_FUNCTIONS(DD_LIBRARY_FIELD)
};

// Null, after one log line, when SDL2_ttf or one of these functions is missing: no text is drawn.
const TtfApi* Ttf();

}  // namespace dd
