/*
 * Fills an Ad_Configs from JSON and answers simple questions about it, such as whether an action
 * or a page is switched on. ParseAdConfigs and LoadAdConfigs both register the field table first,
 * then let a SettingsReader fill a fresh object, one from text and the other from a file. Actions
 * and pages are looked up by position: the enumerator's number is the index into the vector, so
 * the order of the entries matters.
 */
#include "ads/ad_configs.h"

#include <algorithm>

#include "ads/add_coins.h"
#include "platform/core/log.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/settings_file.h"

namespace {

// A name's position here becomes its registered number, so "Lvl_Win" is 4. Moving a name without
// moving its enumerator would change what the name stands for.
const std::vector<std::string_view> kActionNames = {
    "Launch_Ad", "Menu_Play",  "LvlSelection_Play", "Upgrade_Play", "Lvl_Win",
    "Lvl_Fail",  "Pause_Home", "Pause_Click",       "LC_Next"};
const std::vector<std::string_view> kPageNames = {"Menu",   "LvlSelection", "Upgrade", "InGame",
                                                  "LCPage", "LFPage",       "Pause",   "Settings",
                                                  "Store",  "Loading"};

}  // namespace

// Resets an existing object but not all of it: CurrentVersion, GiftBoxCoinsList, AdPriorityList
// and AdStartFromlvl keep what they had. The action and page vectors are not resized either, only
// their flags change, so on empty vectors nothing gets switched on.
void Ad_Configs::InitValues() {
    AdDelay = 0;
    LastAdShownTime = 0;
    IsDebugOn = 1;
    IsAdsOn = 1;
    IsMenuAdOn = 1;
    WatchToUnlockPopList_LC.clear();
    WatchToUnlockPopList_LF.clear();
    GiftPopInLevels.clear();
    RatingPopInLevels = {2, 5};
    SharingPopInLevels = {50};
    MenuAdImgLink = MenuAdLinkTo = ExitAdImgLink = ExitAdLinkTo = MenuAdUrl = "";
    MgImgLinkList.clear();
    MgLinkToList.clear();
    dd::log::Info("button actions =std::vector<Ad_ButtonAction>count=", M_Ad_ButtonAction.size());
    // Everything goes off before the two level-end actions go on; the other order would wipe them
    // out again.
    for (auto& a : M_Ad_ButtonAction) a.IsActive = false;
    SetActionOn(Actiontype::Lvl_Win, true);
    SetActionOn(Actiontype::Lvl_Fail, true);
    for (auto& p : M_Ad_BannerAtPage) p.IsActive = false;
    if (M_Ad_BannerAtPage.size() > size_t(PageType::Pause))
        M_Ad_BannerAtPage[size_t(PageType::Pause)].IsActive = true;
    RotationAdsList = RotationVideoAdsList = RotationBannerAdsList = {1};
    IsRwdAdBreakEnabled = 0;
}

// An entry beyond the end of the list counts as off, so a short or empty list is fine. The entry's
// own CurrentAction is not consulted, only its position.
bool Ad_Configs::ActionOn(Actiontype action) const {
    size_t i = size_t(action);
    return i < M_Ad_ButtonAction.size() && M_Ad_ButtonAction[i].IsActive;
}

bool Ad_Configs::BannerAt(PageType page) const {
    size_t i = size_t(page);
    return i < M_Ad_BannerAtPage.size() && M_Ad_BannerAtPage[i].IsActive;
}

// Does nothing when the list has no entry at that position; it never grows the list.
void Ad_Configs::SetActionOn(Actiontype action, bool on) {
    size_t i = size_t(action);
    if (i < M_Ad_ButtonAction.size()) M_Ad_ButtonAction[i].IsActive = on;
}

bool Ad_Configs::InList(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

namespace {

void RegisterAdConfigFields() {
    // The static's initialiser runs on the first call only, so both loaders can call this every
    // time without registering anything twice.
    static const bool registered = [] {
        auto& reg = dd::ComponentRegistry::Get();
        // The names of the shipped file, in the order of the enumerations.
        dd::EnumInfo actions{"Actiontype", {}}, pages{"PageType", {}};
        // The loop index is the value stored with each name: "Launch_Ad" gets 0, "Menu_Play" 1.
        for (size_t i = 0; i < kActionNames.size(); ++i)
            actions.values.emplace_back(std::string(kActionNames[i]), (long long)i);
        for (size_t i = 0; i < kPageNames.size(); ++i)
            pages.values.emplace_back(std::string(kPageNames[i]), (long long)i);
        reg.AddEnum(typeid(Actiontype), std::move(actions));
        reg.AddEnum(typeid(PageType), std::move(pages));
        dd::SettingsRecord<Ad_ButtonAction>("Ad_ButtonAction")
            .Field("CurrentAction", &Ad_ButtonAction::CurrentAction)
            .Field("IsActive", &Ad_ButtonAction::IsActive);
        dd::SettingsRecord<Ad_BannerAtPage>("Ad_BannerAtPage")
            .Field("CurrentPage", &Ad_BannerAtPage::CurrentPage)
            .Field("IsActive", &Ad_BannerAtPage::IsActive);
        using C = Ad_Configs;
        // One range shared by the five level lists and AdStartFromlvl, so a change here reaches
        // all six.
        constexpr dd::FieldRange kLevels = dd::FieldRange::Within(0, 100000);
        // Names are given as text next to the member pointers, so renaming a member leaves its
        // registered name as it was. The upper bound of AdDelay, 86400 seconds, is one day.
        dd::SettingsRecord<C>("Ad_Configs")
            .Field("CurrentVersion", &C::CurrentVersion)
            .Field("AdDelay", &C::AdDelay, dd::FieldRange::Within(0, 86400))  // seconds
            .Field("LastAdShownTime", &C::LastAdShownTime)
            .Field("IsDebugOn", &C::IsDebugOn)
            .Field("IsAdsOn", &C::IsAdsOn)
            .Field("IsMenuAdOn", &C::IsMenuAdOn)
            .Field("WatchToUnlockPopList_LC", &C::WatchToUnlockPopList_LC, kLevels)
            .Field("WatchToUnlockPopList_LF", &C::WatchToUnlockPopList_LF, kLevels)
            .Field("RatingPopInLevels", &C::RatingPopInLevels, kLevels)
            .Field("SharingPopInLevels", &C::SharingPopInLevels, kLevels)
            .Field("GiftPopInLevels", &C::GiftPopInLevels, kLevels)
            .Field("GiftBoxCoinsList", &C::GiftBoxCoinsList,
                   dd::FieldRange::Within(0, kMaxRewardCoins))
            .Field("MenuAdImgLink", &C::MenuAdImgLink)
            .Field("MenuAdLinkTo", &C::MenuAdLinkTo)
            .Field("ExitAdImgLink", &C::ExitAdImgLink)
            .Field("ExitAdLinkTo", &C::ExitAdLinkTo)
            .Field("MenuAdUrl", &C::MenuAdUrl)
            .Field("MgImgLinkList", &C::MgImgLinkList)
            .Field("MgLinkToList", &C::MgLinkToList)
            .Field("M_Ad_ButtonAction", &C::M_Ad_ButtonAction)
            .Field("M_Ad_BannerAtPage", &C::M_Ad_BannerAtPage)
            .Field("RotationAdsList", &C::RotationAdsList)
            .Field("RotationVideoAdsList", &C::RotationVideoAdsList)
            .Field("RotationBannerAdsList", &C::RotationBannerAdsList)
            .Field("AdPriorityList", &C::AdPriorityList)
            .Field("IsRwdAdBreakEnabled", &C::IsRwdAdBreakEnabled)
            .Field("AdStartFromlvl", &C::AdStartFromlvl, kLevels);
        return true;
    }();
    (void)registered;
}

}  // namespace

// There is no status to return: the caller gets an Ad_Configs in any case, and has to pass
// `problems` to collect complaints. InitValues is not called here, so a field the reader leaves
// alone keeps its value from construction.
Ad_Configs ParseAdConfigs(std::string_view jsonText, std::string_view sourceName,
                          std::vector<std::string>* problems) {
    RegisterAdConfigFields();
    Ad_Configs c;
    dd::SettingsReader(dd::SettingsFile::AdConfigs, std::string(sourceName), problems)
        .Read(jsonText, c);
    return c;
}

Ad_Configs LoadAdConfigs(const std::filesystem::path& file, std::vector<std::string>* problems) {
    RegisterAdConfigFields();
    dd::log::Info(" ************** Awake");
    dd::log::Info("************* OnEnable");
    Ad_Configs c;
    // The display path serves as the source name, while the file itself is opened by its real
    // path.
    dd::SettingsReader(dd::SettingsFile::AdConfigs, dd::Assets::DisplayPath(file), problems)
        .ReadFile(file, c);
    return c;
}

std::filesystem::path AdConfigsFile() {
    return dd::Assets::ContentRoot() / "settings" / "ad_configs.json";
}
