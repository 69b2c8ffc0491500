/*
 * Binds the shop's component classes to the names by which scene files create them, set their
 * fields and call their methods. Skin loading and the skin meshes are set up first, then each type
 * lists its members. The strings are what scenes refer to, so changing one breaks the scenes that
 * use it, while renaming only the C++ member does not.
 */
#include "shop/register_components.h"

#include "platform/render/image.h"
#include "platform/render/mesh.h"
#include "platform/scene_io/registry.h"
#include "platform/ui/widgets.h"
#include "shop/ball_data.h"
#include "shop/ball_holder.h"
#include "shop/ball_skins.h"
#include "shop/shop_manager.h"
#include "shop/skin_icon.h"
#include "shop/store_page.h"

void RegisterShopComponents(dd::ComponentRegistry& reg) {
    RegisterBallDataLoader();
    RegisterBallSkins();

    // The lower bounds give the grid at least one column and cells of some size, so that slots do
    // not land on one spot.
    reg.Type<ShopManager>("ShopManager")
        .Field("skins", &ShopManager::skins)
        .Field("ballHolderPrefab", &ShopManager::ballHolderPrefab)
        .Field("contentTransform", &ShopManager::contentTransform)
        .Field("columns", &ShopManager::columns, dd::FieldRange::Within(1, 12))
        .Field("cellSize", &ShopManager::cellSize, dd::FieldRange::Above(0, 4000));
    // The upper price bound of 1e9 still fits a 32-bit int, which ends near 2.1e9.
    reg.Type<BallHolder>("BallHolder")
        .Field("data", &BallHolder::data)
        .Field("unlocked", &BallHolder::unlocked)
        .Field("locked", &BallHolder::locked)
        .Field("selected", &BallHolder::selected)
        .Field("icon", &BallHolder::icon)
        .Field("priceText", &BallHolder::priceText)
        .Field("price", &BallHolder::price, dd::FieldRange::Within(0, 1e9))
        .Method("HandlePressButton", &BallHolder::HandlePressButton);
    reg.Type<SkinIcon>("SkinIcon").Field("skin", &SkinIcon::skin).Field("image", &SkinIcon::image);
    reg.Type<StorePage>("StorePage")
        .Field("Ball_Data", &StorePage::Ball_Data)
        .Field("Cone_Data", &StorePage::Cone_Data)
        .Field("Cube_Data", &StorePage::Cube_Data)
        .Field("Diamond_Data", &StorePage::Diamond_Data)
        .Field("Donut_Data", &StorePage::Donut_Data)
        .Field("buttons", &StorePage::buttons)
        .Field("Spr_Red", &StorePage::Spr_Red)
        .Field("Spr_Grn", &StorePage::Spr_Grn)
        .Field("Btn_close", &StorePage::Btn_close)
        .Method("SetObjStatus", &StorePage::SetObjStatus)
        .Method("Btn_Clicked", &StorePage::Btn_Clicked)
        .Method("UnlockObject", &StorePage::UnlockObject)
        .Method("CloseClicked", &StorePage::CloseClicked);
}
