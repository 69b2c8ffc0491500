#pragma once
// Pictures from files (PNG and the other formats SDL_image reads), for sprites and textures.
// Main thread.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/image.h"

namespace dd {

// The picture as RGBA8, top row first; nullptr with `why` set ("<file>: <SDL_image's reason>")
// when it cannot be read.
std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& why);

}  // namespace dd
