#include "platform/ui/image_file.h"

#include "platform/core/sdl_api.h"
#include "platform/ui/image_api.h"
#include "platform/ui/sdl_surface.h"

namespace dd {

std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& why) {
    const SdlApi* sdl = Sdl();
    const ImageApi* images = sdl != nullptr ? Images() : nullptr;
    if (images == nullptr) {
        why = file.string() + ": SDL_image is not available";
        return nullptr;
    }
    SDL_Surface* loaded = images->Load(file.string().c_str());
    if (loaded == nullptr) {
        why = file.string() + ": " + sdl->GetError();
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    std::string reason;
    const bool converted = SurfaceToImage(loaded, *image, reason);
    sdl->FreeSurface(loaded);
    if (!converted) {
        why = file.string() + ": " + reason;
        return nullptr;
    }
    return image;
}

}  // namespace dd
