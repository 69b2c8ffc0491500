#pragma once
// What the menu ad, the exit ad and the cross-promotion image show and where a tap on them goes:
// the advertising manager's pictures and the ad settings record's switches and links, gathered
// in one place so the pop-ups read them the same way.
//
// Until the advertising manager carries them, they come from content/settings/promotion.json
// (pictures by sprite name, under content/sprites), read once on first use; a missing file means
// no promotion at all, a damaged field is logged with the file and field named and left empty.
// Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/time.h"

namespace dd {
struct Image;
}

// An ad picture takes no tap in its first kSeconds on screen: a tap meant for what was there a
// moment before (PLAY, under the menu ad) must not open a store. Unscaled time.
class AdTapGuard {
public:
    static constexpr float kSeconds = 0.6f;
    // The picture shows now, or after `delay` seconds.
    void Shown(float delay = 0) { since_ = double(dd::Time::unscaledTime()) + delay; }
    bool TakesTap() const { return dd::Time::unscaledTime() >= since_ + kSeconds; }

private:
    double since_ = 0;
};

struct PromotionSettings {
    int IsAdsOn = 0;             // 1: the exit dialog may show its ad picture
    bool b_IslandScape = false;  // the game runs in landscape (picks the exit picture's slot)
    float menuAdDelay = 1;       // seconds between opening the menu ad and showing it
    std::shared_ptr<dd::Image> MenuAdTexture;
    std::shared_ptr<dd::Image> ExitAdTexture;
    std::string MenuAdLinkTo;  // where a tap on the menu ad goes
    std::string ExitAdLinkTo;  // where a tap on the exit ad goes; empty opens nothing
    std::vector<std::shared_ptr<dd::Image>> MgImgList;  // other games' pictures
    std::vector<std::string> MgImgLinkList;             // where those pictures came from
    std::vector<std::string> MgLinkToList;              // the other games' store links
};

const PromotionSettings& Promotion();
// Reads a promotion file as Promotion() reads the shipped one.
PromotionSettings LoadPromotion(const std::filesystem::path& file);
// Tests: use `settings` instead (nullopt goes back to the shipped ones).
void SetPromotion(std::optional<PromotionSettings> settings);
