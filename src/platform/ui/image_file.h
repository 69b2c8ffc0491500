#pragma once
// Pictures from files (PNG and the other formats SDL_image reads), for sprites and textures.
// Main thread.
//
// A PNG is checked whole when loaded (every chunk's length and checksum, the size in its header)
// but its pixels are decoded when the picture is first drawn (`Image::paint`, run by
// `Image::Realise`), so a headless run, which draws nothing, never decodes a picture nor loads
// SDL_image. A PNG that passes the check yet does not decode is drawn transparent at its size,
// after one log line. Other formats are decoded at once.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace dd {

// The picture as RGBA8, top row first (a PNG's pixels still to paint, its size set); nullptr with
// `why` set ("<file>: <reason>") when it cannot be read.
std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& why);

}  // namespace dd
