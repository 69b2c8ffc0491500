#pragma once
// The process's one text rasterizer, for the canvas and the world text. Made on first use, so a
// headless run that never builds a frame never starts SDL_ttf; it lives until the process exits.
// Main thread only.
#include "platform/ui/text_raster.h"

namespace dd {

TextRasterizer& SharedTextRasterizer();

}  // namespace dd
