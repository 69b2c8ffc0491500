#pragma once
// The settings record that steers the advertising layer, shipped as content/settings/
// ad_configs.json with the designer's values. Field names are the file's keys.
//
// Loading is all or nothing: a file that cannot be read, is not valid JSON, names an unknown field
// or holds a field of the wrong type is reported with the file and the field named, and the
// result is a fresh record (every feature switch off: no interstitials, banners or menu ad; reward
// videos still work on demand). A number outside its bounds (docs/scene-format.md) only keeps
// that field's default. The manager changes a few fields in memory at start-up; nothing
// writes the record back.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_types.h"

struct Ad_ButtonAction {
    Actiontype CurrentAction = Actiontype::Launch_Ad;  // a label only: lookups go by position
    bool IsActive = false;
};

struct Ad_BannerAtPage {
    PageType CurrentPage = PageType::Menu;  // a label only: lookups go by position
    bool IsActive = false;
};

struct Ad_Configs {
    // Version Keep default value is 0
    std::string CurrentVersion;
    // Ad Delay Details
    int AdDelay = 90;           // seconds between two interstitial show attempts
    float LastAdShownTime = 0;  // game-clock seconds of the last attempt
    // Features On/Off Details
    int IsDebugOn = 0;   // 1: the log is on for the whole program
    int IsAdsOn = 0;     // 1: interstitials may be requested
    int IsMenuAdOn = 0;  // 1: the menu ad pop-up may open on the menu page
    // Popups At Levels Details (level lists: membership only)
    std::vector<int> WatchToUnlockPopList_LC;
    std::vector<int> WatchToUnlockPopList_LF;
    std::vector<int> RatingPopInLevels;
    std::vector<int> SharingPopInLevels;
    std::vector<int> GiftPopInLevels;
    std::vector<int> GiftBoxCoinsList;
    // Menu,Exit Ads and MoreGames Details
    std::string MenuAdImgLink;
    std::string MenuAdLinkTo;
    std::string ExitAdImgLink;
    std::string ExitAdLinkTo;
    std::string MenuAdUrl;
    std::vector<std::string> MgImgLinkList;
    std::vector<std::string> MgLinkToList;
    // Ad At Button Action Details: entry i is for Actiontype i
    std::vector<Ad_ButtonAction> M_Ad_ButtonAction;
    // Ad At Page Details: entry i is for PageType i
    std::vector<Ad_BannerAtPage> M_Ad_BannerAtPage;
    std::vector<int> RotationAdsList{1, 2};
    std::vector<int> RotationVideoAdsList{1, 2};
    std::vector<int> RotationBannerAdsList{1, 2};
    std::vector<int> AdPriorityList{1, 1, 1};
    int IsRwdAdBreakEnabled = 0;  // 1: on-demand reward videos
    int AdStartFromlvl = 0;

    // The template configuration the designer starts from; the running game never calls it.
    void InitValues();

    // Switch lookups; a value beyond the array counts as off.
    bool ActionOn(Actiontype action) const;
    bool BannerAt(PageType page) const;
    void SetActionOn(Actiontype action, bool on);
    static bool InList(const std::vector<int>& levels, int level);
};

// Reads a record. `problems` receives one line per problem ("AD SETTINGS: <file>: field
// '<name>': ..."), each also logged at error level; any problem makes the result a fresh record.
Ad_Configs LoadAdConfigs(const std::filesystem::path& file,
                         std::vector<std::string>* problems = nullptr);
Ad_Configs ParseAdConfigs(std::string_view jsonText, std::string_view sourceName,
                          std::vector<std::string>* problems = nullptr);
// content/settings/ad_configs.json under the content root.
std::filesystem::path AdConfigsFile();
