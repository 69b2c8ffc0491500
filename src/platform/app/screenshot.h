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

// Writes an RGBA PNG. On failure (also a full disk) logs one line naming the file and the reason
// and returns false, leaving no partial file of its own making; an empty or malformed image is
// refused the same way.
bool WritePng(const Image& image, const std::string& path);

// True when a file can be written at `path` (checked before a run, so a bad path is found at
// once); leaves the file system as it was. `why` says what is wrong.
bool CheckScreenshotPath(const std::string& path, std::string& why);

// CaptureFrame then WritePng.
bool SaveScreenshot(GlRenderer& renderer, glm::ivec2 drawableSize, const std::string& path);

}  // namespace dd
