#pragma once
// A ball skin: a named content asset (content/skins/<name>.json) that the catalogue lists, the
// store page offers and balls are drawn with. Its asset name identifies it everywhere, also in
// the stored "Selected".
//
//   {"mesh": "Cone", "isPreunklocked": false, "price": 750}
//
// `icon` names a sprite (content/sprites); without one the skin's icon is its mesh drawn by the
// game (platform/render/mesh_icon.h). `mesh` names a mesh asset; `price` (coins) is the catalogue
// price, 0 keeps the slot's own; `upgradeItem` n > 0 makes a premium skin that only a video
// unlocks: it is unlocked when the stored "Zadezudad_<n>" is 1, and the catalogue lists it only
// then.
//
// Skins are loaded by Assets::Find<BallDATA>(name) once RegisterBallDataLoader has run.
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/pref_batch.h"

namespace dd {
struct Image;
struct Mesh;
}  // namespace dd

struct BallDATA {
    std::string name;                 // the asset name
    std::shared_ptr<dd::Image> icon;  // the catalogue picture, or none
    std::shared_ptr<dd::Mesh> mesh;   // what balls take when this skin is selected
    bool isPreunklocked = false;      // unlocked from the start
    int price = 0;                    // catalogue price; 0: the slot's own
    int upgradeItem = 0;              // > 0: a premium skin behind "Zadezudad_<n>"

    // isPreunklocked, or the stored name + "IsUnlocked" is 1, or (premium) the item's key is 1.
    // Whether the player owns the skin is SkinOwned below, which both pages read.
    bool IsUnlocked() const;
    // Stores 1 under name + "IsUnlocked".
    void Unlock() const;
    // That same write, to be stored together with the payment.
    dd::PrefBatch UnlockBatch() const;
    // Premium skins stay out of the catalogue until their video has been watched.
    bool IsListed() const { return upgradeItem <= 0 || IsUnlocked(); }
};

// Owned by either record: IsUnlocked (the SKINS page's coins and videos), or a shape unlocked on
// the SHAPES page (its mark in the stored lock string).
bool SkinOwned(const BallDATA& skin);

// The SHAPES page's shapes, by index; a skin named like one is that shape.
inline constexpr const char* kStoreShapes[] = {"Ball", "Cone", "Cube", "Diamond", "Donut"};
// A SHAPES page shape by skin name: 0 Ball, 1 Cone, 2 Cube, 3 Diamond, 4 Donut; -1 for others.
int ShapeIndex(const std::string& name);

// The stored "Selected": the name of the chosen skin, "default" before any choice.
std::string SelectedSkinName();
// The skin both pages mark as chosen: the stored "Selected", or before any choice the store
// page's shape at "selected_object" (Ball on a fresh install, the look balls have by default).
std::string ChosenSkinName();

// The stored key of watch-to-unlock item `item`: "Zadezudad_<item>".
std::string UpgradeItemKey(int item);

// Sets the asset loader of BallDATA (content/skins/<name>.json). Errors name the file and field.
void RegisterBallDataLoader();

// The mesh of the skin named by the stored "Selected", or nullptr for "default", an unknown or
// unowned skin (logged once) or a skin without a mesh. This is how every ball finds its skin when
// it is created.
std::shared_ptr<dd::Mesh> SelectedSkinMesh();
