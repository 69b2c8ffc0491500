#pragma once
// Screenshots: the frame just drawn, as pixels or as a PNG file (written with SDL_image).
// Read after GlRenderer::Draw and before SdlWindow::SwapBuffers; main thread, context current.
#include <glm/vec2.hpp>
#include <string>

#include "platform/render/gl_renderer.h"
#include "platform/render/image.h"

namespace dd {

// The last drawn frame, top row first, drawableSize pixels.
Image CaptureFrame(GlRenderer& renderer, glm::ivec2 drawableSize);

// Writes an RGBA PNG. On failure logs one line naming the file and SDL's reason, returns false;
// an empty or malformed image is refused the same way.
bool WritePng(const Image& image, const std::string& path);

// CaptureFrame then WritePng.
bool SaveScreenshot(GlRenderer& renderer, glm::ivec2 drawableSize, const std::string& path);

}  // namespace dd
