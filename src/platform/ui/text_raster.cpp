/*
 * Renders text through SDL_ttf behind a least-recently-used cache. Render() builds a key from the
 * text and style and returns the stored image on a hit; on a miss Rasterize() starts SDL_ttf if
 * needed, gets a font, draws a surface and copies it into an Image. The result is stored even when
 * empty, so a text that failed is not tried again while its entry lasts. The destructor closes the
 * fonts and then quits SDL_ttf.
 */
#include "platform/ui/text_raster.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/sdl_api.h"
#include "platform/ui/sdl_surface.h"
#include "platform/ui/ttf_api.h"

namespace dd {
namespace {

struct CacheKey {
    std::string text;
    int pixelSize;
    std::uint32_t colour;
    bool bold;
    int wrapWidth;
    TextAlign align;

    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    // Mixes in the same fields that operator== compares, so equal keys hash alike; a field added
    // to the key should be added here too.
    size_t operator()(const CacheKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        for (size_t part : {size_t(k.pixelSize), size_t(k.colour), size_t(k.bold),
                            size_t(k.wrapWidth), size_t(k.align)}) {
            h ^= part + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        }
        return h;
    }
};

int SdlAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Centre:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

struct TextRasterizer::Impl {
    TextRasterizerDef def;
    // SDL_ttf is loaded and started on the first text drawn, not when the rasterizer is made.
    const SdlApi* sdl = nullptr;
    // Set together with `sdl`, and only once Init() has succeeded, so a non-null value also means
    // that a Quit() is owed.
    const TtfApi* ttf = nullptr;
    bool ttfTried = false;
    std::map<std::pair<bool, int>, TTF_Font*> fonts;  // (bold, pixel size)
    // One report per style, not per size: a missing bold font asked for at 20 and 32 pixels leaves
    // two null entries in `fonts` but logs one line.
    bool reportedMissing[2] = {false, false};         // regular, bold
    std::shared_ptr<const Image> empty = std::make_shared<const Image>();

    // Most recently used at the front.
    using Entry = std::pair<CacheKey, std::shared_ptr<const Image>>;
    std::list<Entry> order;
    // Points into `order`, whose list iterators survive splicing and other entries' removal. Both
    // containers must change together.
    std::unordered_map<CacheKey, std::list<Entry>::iterator, CacheKeyHash> index;

    // Needs StartTtf() to have succeeded, as it uses `ttf` and `sdl` unchecked. The fonts stay
    // owned by the map.
    TTF_Font* Font(bool bold, int size) {
        auto it = fonts.find({bold, size});
        if (it != fonts.end()) return it->second;
        const std::string& path = bold ? def.boldFont : def.regularFont;
        TTF_Font* font = ttf->OpenFont(path.c_str(), size);
        if (font == nullptr && !reportedMissing[bold]) {
            log::Error("TEXT: cannot open font ", path, " (", sdl->GetError(),
                       "); text in this style will not be drawn");
            reportedMissing[bold] = true;
        }
        // A missing font is remembered as null, so it is neither retried nor reported again.
        fonts.emplace(std::make_pair(bold, size), font);
        return font;
    }

    bool StartTtf() {
        if (ttfTried) return ttf != nullptr;
        // Set before the attempt, so a failed start is not repeated or logged again for each text.
        ttfTried = true;
        const SdlApi* sdlApi = Sdl();
        const TtfApi* api = sdlApi != nullptr ? Ttf() : nullptr;
        if (api == nullptr) return false;  // already logged
        // Counted: each successful init is paired with a quit.
        if (api->Init() != 0) {
            log::Error("TEXT: cannot start SDL_ttf: ", sdlApi->GetError());
            return false;
        }
        sdl = sdlApi;
        ttf = api;
        return true;
    }

    std::shared_ptr<const Image> Rasterize(const std::string& text, const TextStyle& style) {
        if (text.empty() || style.pixelSize < 1 || !StartTtf()) return empty;
        TTF_Font* font = Font(style.bold, style.pixelSize);
        if (font == nullptr) return empty;
        // The alignment is state of the font, which texts of the same size and weight share, so it
        // is set before each render.
        ttf->SetFontWrappedAlign(font, SdlAlign(style.align));
        const SDL_Color colour{style.colour.r, style.colour.g, style.colour.b, style.colour.a};
        SDL_Surface* surface = ttf->RenderUTF8_Blended_Wrapped(
            font, text.c_str(), colour, static_cast<Uint32>(std::max(style.wrapWidth, 0)));
        if (surface == nullptr) {
            log::Warn("TEXT: cannot render \"", text, "\": ", sdl->GetError());
            return empty;
        }
        Image image;
        std::string why;
        if (!SurfaceToImage(surface, image, why))
            log::Error("TEXT: cannot convert the rendered text: ", why);
        sdl->FreeSurface(surface);
        return std::make_shared<const Image>(std::move(image));
    }
};

TextRasterizer::TextRasterizer(TextRasterizerDef def) : impl_(std::make_unique<Impl>()) {
    impl_->def = std::move(def);
    impl_->def.cacheCapacity = std::max<std::size_t>(impl_->def.cacheCapacity, 1);
}

TextRasterizer::~TextRasterizer() {
    const TtfApi* ttf = impl_->ttf;
    if (ttf == nullptr) return;  // never started: no fonts either
    // Fonts have to be closed while SDL_ttf is still running, so this comes before Quit().
    for (auto& [key, font] : impl_->fonts) {
        if (font != nullptr) ttf->CloseFont(font);
    }
    ttf->Quit();
}

std::shared_ptr<const Image> TextRasterizer::Render(std::string_view text, const TextStyle& style) {
    Impl& r = *impl_;
    // Packs the channels into one comparable number: {255, 128, 0, 255} becomes 0xff8000ff.
    const std::uint32_t colour = std::uint32_t(style.colour.r) << 24 |
                                 std::uint32_t(style.colour.g) << 16 |
                                 std::uint32_t(style.colour.b) << 8 | style.colour.a;
    CacheKey key{
        std::string(text), style.pixelSize, colour, style.bold, std::max(style.wrapWidth, 0),
        style.align};
    if (auto it = r.index.find(key); it != r.index.end()) {
        // Moves the entry to the front without copying it, so the iterator in `index` stays valid.
        r.order.splice(r.order.begin(), r.order, it->second);
        return it->second->second;
    }
    auto image = r.Rasterize(key.text, style);
    r.order.emplace_front(key, image);
    r.index.emplace(std::move(key), r.order.begin());
    while (r.order.size() > r.def.cacheCapacity) {
        // The index entry goes first, because its key is read from the list node that pop_back()
        // destroys.
        r.index.erase(r.order.back().first);
        r.order.pop_back();
    }
    return image;
}

std::size_t TextRasterizer::CachedCount() const {
    return impl_->order.size();
}

// Images already handed out live on with their holders, and the opened fonts are kept.
void TextRasterizer::ClearCache() {
    impl_->order.clear();
    impl_->index.clear();
}

}  // namespace dd
