#include "popups/promotion.h"

#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/json_file.h"

namespace {

using json = nlohmann::json;

// Reads one field into `out`; a field of the wrong kind is reported and left as it was.
template <class T>
void ReadField(const json& doc, const char* field, T& out, const std::string& file) {
    auto it = doc.find(field);
    if (it == doc.end()) return;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        dd::log::Error("PROMOTION: ", file, ": field '", field, "' has the wrong kind; ignored");
    }
}

std::shared_ptr<dd::Image> PromotionPicture(const std::string& name, const std::string& file,
                                            const char* field) {
    if (name.empty()) return nullptr;
    std::string why;
    auto image = dd::Assets::Find<dd::Image>(name, &why);
    if (!image) dd::log::Problem("PROMOTION: ", file, ": field '", field, "': ", why);
    return image;
}

}  // namespace

PromotionSettings LoadPromotion(const std::filesystem::path& path) {
    PromotionSettings s;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return s;  // a link loop reads as no file too
    json doc;
    std::string error;
    std::string file = path.string();
    if (!dd::ReadJsonFile(path, doc, error) || !doc.is_object()) {
        dd::log::Error("PROMOTION: ", error.empty() ? file + ": not an object" : error,
                       "; no promotion shown");
        return s;
    }
    ReadField(doc, "IsAdsOn", s.IsAdsOn, file);
    ReadField(doc, "b_IslandScape", s.b_IslandScape, file);
    ReadField(doc, "menuAdDelay", s.menuAdDelay, file);
    ReadField(doc, "MenuAdLinkTo", s.MenuAdLinkTo, file);
    ReadField(doc, "ExitAdLinkTo", s.ExitAdLinkTo, file);
    ReadField(doc, "MgImgLinkList", s.MgImgLinkList, file);
    ReadField(doc, "MgLinkToList", s.MgLinkToList, file);
    std::string menuAd, exitAd;
    std::vector<std::string> pictures;
    ReadField(doc, "MenuAdTexture", menuAd, file);
    ReadField(doc, "ExitAdTexture", exitAd, file);
    ReadField(doc, "MgImgList", pictures, file);
    s.MenuAdTexture = PromotionPicture(menuAd, file, "MenuAdTexture");
    s.ExitAdTexture = PromotionPicture(exitAd, file, "ExitAdTexture");
    // A picture that cannot be read stays in its position as a missing one.
    for (const std::string& name : pictures)
        s.MgImgList.push_back(PromotionPicture(name, file, "MgImgList"));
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
