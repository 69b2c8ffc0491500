#pragma once
// Rounded rectangles as pictures: white, with the corners cut by quarter circles and an
// anti-aliased edge, to be tinted by the draw colour (panels and buttons with a cornerRadius).
#include <memory>

#include "platform/render/image.h"

namespace dd {

// A width x height picture (pixels, at least 1 each) whose corners are rounded with `radius`
// pixels, clamped to half the shorter side; radius 0 gives a plain white picture.
Image MakeRoundedRect(int width, int height, int radius);

// The same, made once per (width, height, radius) and shared: the same request returns the same
// image, so the renderer keeps one texture for it. Keeps the 64 most recently used. Main thread.
std::shared_ptr<const Image> RoundedRectImage(int width, int height, int radius);

}  // namespace dd
