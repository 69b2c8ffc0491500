#include "popups/promotion.h"

#include <filesystem>
#include <system_error>

#include "platform/render/image.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/settings_file.h"

namespace {

// The file's shape: pictures by sprite name, looked up after the read.
struct PromotionFile : PromotionSettings {
    std::string menuAd, exitAd;
    std::vector<std::string> pictures;
};

void RegisterPromotionFields() {
    using P = PromotionSettings;
    using F = PromotionFile;
    static const dd::StructInfo& fields =
        dd::SettingsRecord<F>("PromotionSettings")
            .Field("IsAdsOn", &P::IsAdsOn)
            .Field("b_IslandScape", &P::b_IslandScape)
            .Field("menuAdDelay", &P::menuAdDelay, dd::FieldRange::Within(0, 60))
            .Field("MenuAdLinkTo", &P::MenuAdLinkTo)
            .Field("ExitAdLinkTo", &P::ExitAdLinkTo)
            .Field("MgImgLinkList", &P::MgImgLinkList)
            .Field("MgLinkToList", &P::MgLinkToList)
            .Field("MenuAdTexture", &F::menuAd)
            .Field("ExitAdTexture", &F::exitAd)
            .Field("MgImgList", &F::pictures);
    (void)fields;
}

std::shared_ptr<dd::Image> PromotionPicture(const std::string& name, dd::SettingsReader& reader,
                                            const char* field) {
    if (name.empty()) return nullptr;
    std::string why;
    auto image = dd::Assets::Find<dd::Image>(name, &why);
    if (!image) reader.FieldProblem(field, why);
    return image;
}

}  // namespace

PromotionSettings LoadPromotion(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    RegisterPromotionFields();
    PromotionFile read;
    dd::SettingsReader reader(dd::SettingsFile::Promotion, dd::Assets::DisplayPath(path));
    reader.ReadFile(path, read);
    PromotionSettings s = read;
    s.MenuAdTexture = PromotionPicture(read.menuAd, reader, "MenuAdTexture");
    s.ExitAdTexture = PromotionPicture(read.exitAd, reader, "ExitAdTexture");
    // A picture that cannot be read stays in its position as a missing one.
    for (const std::string& name : read.pictures)
        s.MgImgList.push_back(PromotionPicture(name, reader, "MgImgList"));
    return s;
}

namespace {

std::optional<PromotionSettings>& PromotionOverride() {
    static std::optional<PromotionSettings> settings;
    return settings;
}

}  // namespace

const PromotionSettings& Promotion() {
    if (PromotionOverride()) return *PromotionOverride();
    static const PromotionSettings shipped =
        LoadPromotion(dd::Assets::ContentRoot() / "settings" / "promotion.json");
    return shipped;
}

void SetPromotion(std::optional<PromotionSettings> settings) {
    PromotionOverride() = std::move(settings);
}
