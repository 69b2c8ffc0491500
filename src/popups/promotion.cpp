#include "popups/promotion.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/json_file.h"

namespace {

using json = nlohmann::json;

// Reads one field into `out`; a field of the wrong kind is reported and left as it was.
template <class T>
void Read(const json& doc, const char* field, T& out, const std::string& file) {
    auto it = doc.find(field);
    if (it == doc.end()) return;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        dd::log::Error("PROMOTION: ", file, ": field '", field, "' has the wrong kind; ignored");
    }
}

std::shared_ptr<dd::Image> Picture(const std::string& name, const std::string& file,
                                   const char* field) {
    if (name.empty()) return nullptr;
    std::string why;
    auto image = dd::Assets::Find<dd::Image>(name, &why);
    if (!image) dd::log::Error("PROMOTION: ", file, ": field '", field, "': ", why);
    return image;
}

PromotionSettings Load() {
    PromotionSettings s;
    std::filesystem::path path = dd::Assets::ContentRoot() / "settings" / "promotion.json";
    if (!std::filesystem::exists(path)) return s;
    json doc;
    std::string error;
    std::string file = path.string();
    if (!dd::ReadJsonFile(path, doc, error) || !doc.is_object()) {
        dd::log::Error("PROMOTION: ", error.empty() ? file + ": not an object" : error,
                       "; no promotion shown");
        return s;
    }
    Read(doc, "IsAdsOn", s.IsAdsOn, file);
    Read(doc, "b_IslandScape", s.b_IslandScape, file);
    Read(doc, "menuAdDelay", s.menuAdDelay, file);
    Read(doc, "MenuAdLinkTo", s.MenuAdLinkTo, file);
    Read(doc, "ExitAdLinkTo", s.ExitAdLinkTo, file);
    Read(doc, "MgImgLinkList", s.MgImgLinkList, file);
    Read(doc, "MgLinkToList", s.MgLinkToList, file);
    std::string menuAd, exitAd;
    std::vector<std::string> pictures;
    Read(doc, "MenuAdTexture", menuAd, file);
    Read(doc, "ExitAdTexture", exitAd, file);
    Read(doc, "MgImgList", pictures, file);
    s.MenuAdTexture = Picture(menuAd, file, "MenuAdTexture");
    s.ExitAdTexture = Picture(exitAd, file, "ExitAdTexture");
    // A picture that cannot be read stays in its position as a missing one.
    for (const std::string& name : pictures) s.MgImgList.push_back(Picture(name, file, "MgImgList"));
    return s;
}

std::optional<PromotionSettings>& Override() {
    static std::optional<PromotionSettings> settings;
    return settings;
}

}  // namespace

const PromotionSettings& Promotion() {
    if (Override()) return *Override();
    static const PromotionSettings shipped = Load();
    return shipped;
}

void SetPromotion(std::optional<PromotionSettings> settings) { Override() = std::move(settings); }
