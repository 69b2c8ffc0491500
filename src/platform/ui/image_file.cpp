/*
 * Turns a picture file into an Image by one of two paths, chosen from its first bytes.
 * LoadImageFile reads the whole file; after a PNG signature, CheckPng walks the chunks and fills
 * in the size, and a paint callback keeps the bytes until PaintPng decodes them. Other content
 * goes to DecodeImageFile, where SDL_image opens the file again. Failures while loading return
 * null with a reason; one inside the callback is logged, since the caller already holds the image.
 */
#include "platform/ui/image_file.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/sdl_api.h"
#include "platform/ui/image_api.h"
#include "platform/ui/sdl_surface.h"

namespace dd {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kMaxPngSide = 16384;  // pixels

// CRC-32 as PNG uses it: the table holds the remainder for each byte value and is built on the
// first call. The register starts as all ones and is inverted at the end, with one lookup per byte
// between.
std::uint32_t PngCrc(const std::uint8_t* data, size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// PNG stores its integers most significant byte first, so the bytes 00 00 00 0d read as 13
// whatever the machine's own order.
std::uint32_t PngWord(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool IsPng(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

// Every chunk's length and checksum up to IEND, and the size from IHDR: a cut or damaged file
// shows here without decoding the pixels.
bool CheckPng(const std::vector<std::uint8_t>& bytes, Image& size, std::string& why) {
    size_t at = kPngSignature.size();
    for (bool first = true;; first = false) {
        // A chunk has 12 bytes of length, type and checksum around its data. Testing for those 12
        // first keeps the second subtraction from wrapping, and comparing the length with what is
        // left avoids a sum that could overflow.
        if (bytes.size() - at < 12 || PngWord(&bytes[at]) > bytes.size() - at - 12) {
            why = "the file is cut short";
            return false;
        }
        const std::uint32_t length = PngWord(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        const std::string name(type, type + 4);
        // The checksum covers the type and the data, but not the length field.
        if (PngCrc(type, 4 + size_t(length)) != PngWord(type + 4 + length)) {
            why = "chunk " + name + " is damaged";
            return false;
        }
        // Width and height are the first 8 data bytes, hence the length test before they are read.
        if (first) {
            if (name != "IHDR" || length < 8) {
                why = "no IHDR chunk first";
                return false;
            }
            const std::uint32_t w = PngWord(type + 4), h = PngWord(type + 8);
            if (w < 1 || h < 1 || w > kMaxPngSide || h > kMaxPngSide) {
                why = "a size of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
                return false;
            }
            size.width = int(w);
            size.height = int(h);
        }
        // After a 13-byte IHDR, `at` goes from 8 to 33. The bounds test above keeps it within the
        // file, so `bytes.size() - at` cannot wrap on the next round.
        at += 12 + size_t(length);
        if (name == "IEND") return true;
    }
}

// The pixels of a checked PNG, when it is first drawn. Should they still not decode, the picture
// is drawn transparent at its size, after one line.
void PaintPng(const std::string& shown, const std::vector<std::uint8_t>& bytes, Image& image) {
    const SdlApi* sdl = Sdl();
    const ImageApi* images = sdl != nullptr ? Images() : nullptr;
    std::string why = "SDL_image is not available";
    Image decoded;
    bool ok = false;
    if (images != nullptr) {
        SDL_RWops* stream = sdl->RWFromConstMem(bytes.data(), int(bytes.size()));
        // The 1 hands the stream over to SDL_image, which closes it whether or not the load
        // succeeds.
        SDL_Surface* surface = stream != nullptr ? images->Load_RW(stream, 1) : nullptr;
        if (surface == nullptr) {
            why = sdl->GetError();
        } else {
            ok = SurfaceToImage(surface, decoded, why);
            sdl->FreeSurface(surface);
        }
        // The image has carried the header's size since loading, so pixels of another size would
        // not fit it.
        if (ok && (decoded.width != image.width || decoded.height != image.height)) {
            ok = false;
            why = "its pixels are not the size its header gives";
        }
    }
    if (ok) {
        image.pixels = std::move(decoded.pixels);
    } else {
        log::Problem("IMAGE: ", shown, ": cannot decode the picture (", why,
                     "); drawn transparent");
        image.pixels.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    }
    image.MarkChanged();
}

// Any format SDL_image reads, decoded at once.
std::shared_ptr<Image> DecodeImageFile(const std::filesystem::path& file, std::string& why) {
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

}  // namespace

std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = file.string() + ": cannot open the file";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad()) {
        why = file.string() + ": cannot read the file";
        return nullptr;
    }
    if (!IsPng(bytes)) return DecodeImageFile(file, why);
    auto image = std::make_shared<Image>();
    std::string reason;
    if (!CheckPng(bytes, *image, reason)) {
        why = file.string() + ": not a readable PNG (" + reason + ")";
        return nullptr;
    }
    // The callback owns the bytes and is given the image as an argument; capturing the shared_ptr
    // instead would make the image keep itself alive.
    image->paint = [shown = file.string(), bytes = std::move(bytes)](Image& target) {
        PaintPng(shown, bytes, target);
    };
    return image;
}

}  // namespace dd
