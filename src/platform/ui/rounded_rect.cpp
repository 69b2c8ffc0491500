/*
 * Draws white pictures with rounded corners and shares them through a small list ordered by last
 * use.
 */
#include "platform/ui/rounded_rect.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <tuple>

namespace dd {

Image MakeRoundedRect(int width, int height, int radius) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float r = float(std::clamp(radius, 0, std::min(width, height) / 2));
    Image image = Image::Filled(width, height, {255, 255, 255, 255});
    if (r <= 0) return image;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance from the pixel centre into the nearest corner's circle centre.
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float dx = std::max({r - px, px - (float(width) - r), 0.0f});
            const float dy = std::max({r - py, py - (float(height) - r), 0.0f});
            // Off the corner squares a pixel lies in the straight part and stays opaque.
            if (dx == 0 || dy == 0) continue;
            // Half a pixel either side of the arc fades linearly. With r = 4, pixel (1, 1) is 3.54
            // from the circle's centre, so coverage is 0.96 and alpha 246; pixel (0, 0) is 4.95
            // away and gets 0.
            const float coverage = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            image.Set(x, y, {255, 255, 255, std::uint8_t(std::lround(coverage * 255))});
        }
    }
    return image;
}

std::shared_ptr<const Image> RoundedRectImage(int width, int height, int radius) {
    using Key = std::tuple<int, int, int>;
    static std::list<std::pair<Key, std::shared_ptr<const Image>>> cache;  // most recent first
    constexpr size_t kCapacity = 64;
    // Clamped just as MakeRoundedRect does, so on a 40 x 40 picture radius 100 and radius 20 share
    // one entry.
    const Key key{std::max(width, 1), std::max(height, 1),
                  std::clamp(radius, 0, std::min(std::max(width, 1), std::max(height, 1)) / 2)};
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->first == key) {
            cache.splice(cache.begin(), cache, it);
            return cache.front().second;
        }
    }
    auto [w, h, r] = key;
    cache.emplace_front(key, std::make_shared<const Image>(MakeRoundedRect(w, h, r)));
    // Dropping an entry leaves its image alive for callers that still hold it.
    if (cache.size() > kCapacity) cache.pop_back();
    return cache.front().second;
}

}  // namespace dd
