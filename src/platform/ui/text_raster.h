#pragma once
// Text to pixels: renders a UTF-8 string with DejaVu Sans (SDL_ttf) into an Image, for the
// canvas and for 3D text quads. Main thread only.
//
// The image is exactly as large as the text: as wide as its widest line, one line height per
// line. Lines break at '\n' and, with a wrap width, between words. Alignment places the lines
// within that image; placing the image inside a text box is the caller's job.
//
// Results are cached by (text, style): the same request returns the same shared image, so the
// renderer keeps a single texture for it. The cache holds at most `cacheCapacity` images and
// forgets the least recently used first (a changing coin counter must not grow it forever).
//
// A font that cannot be opened logs one line naming the file and then renders nothing (an empty
// image); the renderer skips empty images. SDL_ttf is loaded with the first text rendered
// (ttf_api.h); without it every text renders empty, after one log line.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/install_paths.h"
#include "platform/render/image.h"

namespace dd {

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
    int pixelSize = 32;  // font size in pixels; below 1 renders nothing
    Rgba8 colour{255, 255, 255, 255};
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0 breaks at '\n' only
    TextAlign align = TextAlign::Left;
};

struct TextRasterizerDef {
    // Found beside the program, in its share folder or on the system (install_paths.h).
    std::string regularFont = install_paths::FontFile("DejaVuSans.ttf").string();
    std::string boldFont = install_paths::FontFile("DejaVuSans-Bold.ttf").string();
    std::size_t cacheCapacity = 256;  // images kept; at least 1
};

class TextRasterizer {
public:
    explicit TextRasterizer(TextRasterizerDef def = {});
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // Never null. Empty text, a size below 1 or a missing font give an empty image.
    std::shared_ptr<const Image> Render(std::string_view text, const TextStyle& style);

    std::size_t CachedCount() const;
    void ClearCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd
