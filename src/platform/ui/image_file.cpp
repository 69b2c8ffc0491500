#include "platform/ui/image_file.h"

#include <SDL.h>

#include <algorithm>

#include "platform/ui/image_api.h"

namespace dd {

std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& why) {
    const ImageApi* images = Images();
    if (images == nullptr) {
        why = file.string() + ": SDL_image is not available";
        return nullptr;
    }
    SDL_Surface* loaded = images->Load(file.string().c_str());
    if (loaded == nullptr) {
        why = file.string() + ": " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        why = file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    image->width = rgba->w;
    image->height = rgba->h;
    image->pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    const size_t row = size_t(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        std::copy_n(src, row, image->pixels.data() + size_t(y) * row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace dd
