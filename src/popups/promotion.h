#pragma once
// What the menu ad, the exit ad and the cross-promotion image show and where a tap on them goes,
// gathered in one place so the pop-ups read them the same way:
// - the switches and links are the advertising manager's: its `b_IslandScape` and `menuAdDelay`,
//   and its ad settings record's `IsAdsOn`, `MenuAdLinkTo`, `ExitAdLinkTo`, `MgImgLinkList` and
//   `MgLinkToList`. Without a manager, or with a damaged record (which reads as a fresh one, ads
//   off), there is no promotion: no switch on, no link, no exit picture;
// - the pictures, which the manager does not carry, come from content/settings/promotion.json
//   (sprite names, under content/sprites), read once on first use; a missing file means no
//   pictures, a damaged field is logged with the file and field named and left empty.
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

// The settings now: the manager's switches and links with the shipped pictures.
PromotionSettings Promotion();
// Reads the pictures of a promotion file as Promotion() reads the shipped one.
PromotionSettings LoadPromotion(const std::filesystem::path& file);
// Tests: use `settings` instead (nullopt goes back to the shipped ones).
void SetPromotion(std::optional<PromotionSettings> settings);
