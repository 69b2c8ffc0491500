#include "shop/ball_data.h"

#include <nlohmann/json.hpp>

#include "flow/pref_handler.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_icon.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/json_file.h"

bool BallDATA::IsUnlocked() const {
    if (isPreunklocked) return true;
    if (dd::PlayerPrefs::GetInt(name + "IsUnlocked", 0) == 1) return true;
    return upgradeItem > 0 && dd::PlayerPrefs::GetInt(UpgradeItemKey(upgradeItem), 0) == 1;
}

void BallDATA::Unlock() const {
    dd::PlayerPrefs::SetInt(name + "IsUnlocked", 1);
}

int ShapeIndex(const std::string& name) {
    static constexpr const char* kShapes[] = {"Ball", "Cone", "Cube", "Diamond", "Donut"};
    for (int i = 0; i < 5; ++i)
        if (name == kShapes[i]) return i;
    return -1;
}

bool SkinOwned(const BallDATA& skin) {
    if (skin.IsUnlocked()) return true;
    const int shape = ShapeIndex(skin.name);
    return shape >= 0 && PrefHandler::ObjectLockStatus()[size_t(shape)] == '1';
}

std::string UpgradeItemKey(int item) {
    return "Zadezudad_" + std::to_string(item);
}

namespace {

template <class T>
bool FindAsset(const nlohmann::json& value, std::shared_ptr<T>& out, std::string& why) {
    if (value.is_null()) return true;
    if (!value.is_string()) {
        why = "expected an asset name";
        return false;
    }
    std::string reason;
    out = dd::Assets::Find<T>(value.get<std::string>(), &reason);
    if (!out)
        why = "missing asset '" + value.get<std::string>() + "'" +
              (reason.empty() ? "" : ": " + reason);
    return bool(out);
}

// A whole number from 0 to a billion (prices, item numbers).
bool ReadCount(const nlohmann::json& value, int& out, std::string& why) {
    if (!value.is_number_integer() || value.get<int64_t>() < 0 ||
        value.get<int64_t>() > 1000000000) {
        why = "expected a whole number from 0 to 1000000000";
        return false;
    }
    out = value.get<int>();
    return true;
}

// A warm colour per skin name, so neighbouring slots differ.
dd::Rgba8 IconColour(const std::string& name) {
    static constexpr dd::Rgba8 kPalette[] = {
        {255, 209, 102, 255}, {6, 214, 160, 255},  {239, 71, 111, 255},  {17, 138, 178, 255},
        {255, 140, 66, 255},  {165, 94, 234, 255}, {123, 237, 159, 255}, {255, 255, 255, 255}};
    size_t sum = 0;
    for (unsigned char c : name) sum = sum * 31 + c;
    return kPalette[sum % std::size(kPalette)];
}

std::shared_ptr<BallDATA> LoadBallData(const std::string& name, std::string& why) {
    std::filesystem::path file;
    nlohmann::json root;
    if (!dd::ContentFile("skins", name, file, why) || !dd::ReadJsonFile(file, root, why))
        return nullptr;
    const std::string shown = dd::Assets::DisplayPath(file);
    if (!root.is_object()) {
        why = shown + ": expected an object of skin fields";
        return nullptr;
    }
    auto data = std::make_shared<BallDATA>();
    data->name = name;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        std::string error;
        bool ok = true;
        if (key == "icon") {
            ok = FindAsset(*it, data->icon, error);
        } else if (key == "mesh") {
            ok = FindAsset(*it, data->mesh, error);
        } else if (key == "isPreunklocked") {
            ok = it->is_boolean();
            if (ok)
                data->isPreunklocked = it->get<bool>();
            else
                error = "expected true or false";
        } else if (key == "price") {
            ok = ReadCount(*it, data->price, error);
        } else if (key == "upgradeItem") {
            ok = ReadCount(*it, data->upgradeItem, error);
        } else {
            ok = false;
            error =
                "unknown field (the fields are icon, mesh, isPreunklocked, price and upgradeItem)";
        }
        if (!ok) {
            why = shown + ": field '" + key + "': " + error;
            return nullptr;
        }
    }
    // Without a picture of its own a skin shows its mesh, drawn by the game.
    if (!data->icon && data->mesh)
        data->icon = dd::MeshIconOnFirstUse(data->mesh, {.size = 160, .colour = IconColour(name)});
    return data;
}

}  // namespace

void RegisterBallDataLoader() {
    dd::Assets::SetLoader<BallDATA>(&LoadBallData);
    // A skin that cannot be read is left out of the shop; the game still starts.
    dd::Assets::SetOptional<BallDATA>();
}

std::shared_ptr<dd::Mesh> SelectedSkinMesh() {
    const std::string selected = dd::PlayerPrefs::GetString("Selected", "default");
    if (selected == "default") return nullptr;
    std::string why;
    auto skin = dd::Assets::Find<BallDATA>(selected, &why);
    if (skin && !SkinOwned(*skin)) why = "not owned";
    if (!skin || why == "not owned") {
        // Said once per name, not once per ball.
        static std::string told;
        if (told != selected)
            dd::log::Warn("Skins: the selected skin ", dd::log::Quoted(selected),
                          " is not available (", why, "); balls keep their mesh");
        told = selected;
        return nullptr;
    }
    return skin->mesh;
}
