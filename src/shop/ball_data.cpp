/*
 * Loads skin records from their files and answers, from stored preferences, which skins are owned
 * and which one is chosen. Ownership joins two records: the skin's own unlock state and the SHAPES
 * page's lock string, matched through the position of the skin's name in kStoreShapes.
 * ChosenSkinName decides which slot is marked and SelectedSkinMesh what balls wear; both start
 * from the stored "Selected" and turn down a skin that SkinOwned refuses. RegisterBallDataLoader
 * has to run before either can find a record.
 */
#include "shop/ball_data.h"

#include "flow/pref_handler.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_icon.h"
#include "platform/scene_io/assets.h"
#include "platform/scene_io/json_file.h"
#include "platform/scene_io/settings_file.h"

bool BallDATA::IsUnlocked() const {
    if (isPreunklocked) return true;
    if (dd::PlayerPrefs::GetInt(name + "IsUnlocked", 0) == 1) return true;
    // 0 means the skin is not premium, so no item key is read for it.
    return upgradeItem > 0 && dd::PlayerPrefs::GetInt(UpgradeItemKey(upgradeItem), 0) == 1;
}

std::string SelectedSkinName() {
    return dd::PlayerPrefs::GetString("Selected", "default");
}

std::string ChosenSkinName() {
    std::string name = SelectedSkinName();
    if (name != "default") {
        std::string why;
        // A stored skin that neither record owns shows as the default, as balls draw it.
        const auto skin = dd::Assets::Find<BallDATA>(name, &why);
        // A name without a record is returned unchanged; only a skin that was found but is not
        // owned falls through to the shape below.
        if (!skin || SkinOwned(*skin)) return name;
    }
    // With "default" stored and 2 as the selected object this gives "Cube".
    return kStoreShapes[PrefHandler::SelectedObject()];
}

void BallDATA::Unlock() const {
    dd::PlayerPrefs::Apply(UnlockBatch());
}

dd::PrefBatch BallDATA::UnlockBatch() const {
    dd::PrefBatch batch;
    batch.SetInt(name + "IsUnlocked", 1);
    return batch;
}

int ShapeIndex(const std::string& name) {
    for (int i = 0; i < int(std::size(kStoreShapes)); ++i)
        if (name == kStoreShapes[i]) return i;
    return -1;
}

bool SkinOwned(const BallDATA& skin) {
    if (skin.IsUnlocked()) return true;
    const int shape = ShapeIndex(skin.name);
    // By this record a lock string of "00100" owns only the Cube, at index 2.
    return shape >= 0 && PrefHandler::ObjectLockStatus()[size_t(shape)] == '1';
}

std::string UpgradeItemKey(int item) {
    return "Zadezudad_" + std::to_string(item);
}

namespace {

void RegisterSkinFields() {
    // The static registers the field table on the first skin load; later loads reuse it.
    static const dd::StructInfo& fields =
        dd::SettingsRecord<BallDATA>("BallDATA")
            .Field("icon", &BallDATA::icon)
            .Field("mesh", &BallDATA::mesh)
            .Field("isPreunklocked", &BallDATA::isPreunklocked)
            .Field("price", &BallDATA::price, dd::FieldRange::Within(0, 1e9))
            .Field("upgradeItem", &BallDATA::upgradeItem, dd::FieldRange::Within(0, 1e9));
    (void)fields;
}

// A warm colour per skin name, so neighbouring slots differ.
dd::Rgba8 IconColour(const std::string& name) {
    static constexpr dd::Rgba8 kPalette[] = {
        {255, 209, 102, 255}, {6, 214, 160, 255},  {239, 71, 111, 255},  {17, 138, 178, 255},
        {255, 140, 66, 255},  {165, 94, 234, 255}, {123, 237, 159, 255}, {255, 255, 255, 255}};
    size_t sum = 0;
    // The sum is unsigned, so a long name wraps instead of overflowing. "Cone" leaves remainder 3
    // of 8, which picks {17, 138, 178, 255}.
    for (unsigned char c : name) sum = sum * 31 + c;
    return kPalette[sum % std::size(kPalette)];
}

std::shared_ptr<BallDATA> LoadBallData(const std::string& name, std::string& why) {
    std::filesystem::path file;
    if (!dd::ContentFile("skins", name, file, why)) return nullptr;
    RegisterSkinFields();
    auto data = std::make_shared<BallDATA>();
    data->name = name;
    dd::SettingsReader reader(dd::SettingsFile::Skin, dd::Assets::DisplayPath(file));
    if (!reader.ReadFile(file, *data)) {
        why = reader.firstProblem();
        return nullptr;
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
    const std::string selected = SelectedSkinName();
    if (selected == "default") return nullptr;
    std::string why;
    auto skin = dd::Assets::Find<BallDATA>(selected, &why);
    // `why` doubles as the marker for an unowned skin: the test below reads it and the warning
    // prints it as the reason.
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
