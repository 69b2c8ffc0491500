/*
 * Merges two sources into one PromotionSettings: pictures named in a JSON file, and switches and
 * links held by the live advertising manager. LoadPromotion reads the file into PromotionFile and
 * turns names into images; Promotion keeps that result and copies the manager's current values in
 * beside it on each call. An override from SetPromotion is returned whole, before file or manager
 * is looked at.
 */
#include "popups/promotion.h"

#include <filesystem>
#include <system_error>

#include "ads/ad_manager.h"
#include "platform/render/image.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/settings_file.h"

namespace {

// The file's shape: the pictures by sprite name, looked up after the read. The switches and
// links are the advertising manager's, not the file's.
struct PromotionFile {
    std::string menuAd, exitAd;
    std::vector<std::string> pictures;
};

void RegisterPromotionFields() {
    using F = PromotionFile;
    // The static makes the registration run once, however often LoadPromotion is called.
    static const dd::StructInfo& fields = dd::SettingsRecord<F>("PromotionSettings")
                                              .Field("MenuAdTexture", &F::menuAd)
                                              .Field("ExitAdTexture", &F::exitAd)
                                              .Field("MgImgList", &F::pictures);
    (void)fields;
}

std::shared_ptr<dd::Image> PromotionPicture(const std::string& name, dd::SettingsReader& reader,
                                            const char* field) {
    // An empty name asks for no picture and is not reported; a name that fails the lookup is
    // reported, and gives null as well.
    if (name.empty()) return nullptr;
    std::string why;
    auto image = dd::Assets::Find<dd::Image>(name, &why);
    if (!image) reader.FieldProblem(field, why);
    return image;
}

}  // namespace

PromotionSettings LoadPromotion(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error code, a failed check does not throw but counts as a missing file.
    if (!std::filesystem::exists(path, ec)) return {};
    RegisterPromotionFields();
    PromotionFile read;
    dd::SettingsReader reader(dd::SettingsFile::Promotion, dd::Assets::DisplayPath(path));
    reader.ReadFile(path, read);
    PromotionSettings s;
    s.MenuAdTexture = PromotionPicture(read.menuAd, reader, "MenuAdTexture");
    s.ExitAdTexture = PromotionPicture(read.exitAd, reader, "ExitAdTexture");
    // A picture that cannot be read stays in its position as a missing one.
    for (const std::string& name : read.pictures)
        s.MgImgList.push_back(PromotionPicture(name, reader, "MgImgList"));
    // Three names with an unreadable second still give three entries, the second null, so index 2
    // goes on meaning the third picture and its link.
    return s;
}

namespace {

std::optional<PromotionSettings>& PromotionOverride() {
    static std::optional<PromotionSettings> settings;
    return settings;
}

}  // namespace

PromotionSettings Promotion() {
    if (PromotionOverride()) return *PromotionOverride();
    // Read once per process, so a changed file shows after a restart. The manager is asked on
    // every call instead, as it may appear or change later.
    static const PromotionSettings pictures =
        LoadPromotion(dd::Assets::ContentRoot() / "settings" / "promotion.json");
    PromotionSettings s;
    s.MenuAdTexture = pictures.MenuAdTexture;
    s.ExitAdTexture = pictures.ExitAdTexture;
    s.MgImgList = pictures.MgImgList;
    if (const AdManager* manager = AdManager::instance.get()) {
        const Ad_Configs& record = manager->M_Ad_Configs;
        s.IsAdsOn = record.IsAdsOn;
        s.b_IslandScape = manager->b_IslandScape;
        s.menuAdDelay = manager->menuAdDelay;
        s.MenuAdLinkTo = record.MenuAdLinkTo;
        s.ExitAdLinkTo = record.ExitAdLinkTo;
        s.MgImgLinkList = record.MgImgLinkList;
        s.MgLinkToList = record.MgLinkToList;
    }
    return s;
}

void SetPromotion(std::optional<PromotionSettings> settings) {
    PromotionOverride() = std::move(settings);
}
