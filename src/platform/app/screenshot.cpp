#include "platform/app/screenshot.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/sdl_api.h"
#include "platform/ui/image_api.h"

namespace dd {

namespace {

// An SDL stream that appends to a byte buffer: the PNG is made in memory first, so that a failed
// write to the file is seen (SDL_image does not report a short write).
SDL_RWops* BufferStream(const SdlApi& sdl, std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = sdl.AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        Sdl()->FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes `bytes` to `path`, checking every step. A file this call created is removed again when
// the write fails, so no truncated picture is left behind.
bool WriteFileChecked(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      std::string& why) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    if (!ok) why = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok && !existed) std::filesystem::remove(path, ec);
    return ok;
}

}  // namespace

bool CheckScreenshotPath(const std::string& path, std::string& why) {
    std::error_code ec;
    if (path.empty()) {
        why = "no file name";
        return false;
    }
    if (std::filesystem::is_directory(path, ec)) {
        why = "is a folder";
        return false;
    }
    const bool existed = std::filesystem::exists(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");  // appends nothing: an existing file stays
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

Image CaptureFrame(GlRenderer& renderer, glm::ivec2 drawableSize) {
    return renderer.ReadPixels(drawableSize);
}

bool WritePng(const Image& image, const std::string& path) {
    if (image.IsEmpty() || !image.IsWellFormed()) {
        log::Error("SCREENSHOT: ", path, ": nothing to write (", image.width, "x", image.height,
                   " image)");
        return false;
    }
    const SdlApi* sdl = Sdl();
    const ImageApi* images = sdl != nullptr ? Images() : nullptr;
    if (images == nullptr) {
        log::Error("SCREENSHOT: cannot make the PNG for ", path, ": SDL_image is not available");
        return false;
    }
    // The surface only borrows the pixels; SDL_image does not write through it.
    SDL_Surface* surface = sdl->CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log::Error("SCREENSHOT: ", path, ": ", sdl->GetError());
        return false;
    }
    std::vector<std::uint8_t> bytes;
    SDL_RWops* stream = BufferStream(*sdl, bytes);
    const bool encoded = stream && images->SavePNG_RW(surface, stream, 1) == 0;
    sdl->FreeSurface(surface);
    if (!encoded) {
        log::Error("SCREENSHOT: cannot make the PNG for ", path, ": ", sdl->GetError());
        return false;
    }
    std::string why;
    if (!WriteFileChecked(path, bytes, why)) {
        log::Error("SCREENSHOT: cannot write ", path, ": ", why);
        return false;
    }
    return true;
}

bool SaveScreenshot(GlRenderer& renderer, glm::ivec2 drawableSize, const std::string& path) {
    return WritePng(CaptureFrame(renderer, drawableSize), path);
}

}  // namespace dd
