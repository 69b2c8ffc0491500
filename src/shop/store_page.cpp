/*
 * Draws the shape buttons from stored state and turns a press into a selection or a rewarded
 * unlock. Ownership is not cached here: SetObjStatus asks ShapeOwned and SelectedShape afresh each
 * time, so writes to PrefHandler must come before it. A selection and an unlock both finish in the
 * catalogue, whose change event leads back to SetObjStatus while the page is enabled.
 */
#include "shop/store_page.h"

#include "ads/ad_manager.h"
#include "flow/click_sound.h"
#include "flow/pref_handler.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report_line.h"
#include "platform/core/transform.h"
#include "platform/ui/widgets.h"
#include "shop/ball_data.h"
#include "shop/shop_manager.h"

namespace {

void SelectInCatalogue(const std::shared_ptr<BallDATA>& data) {
    if (ShopManager* shop = ShopManager::Instance())
        shop->SelectBall(data);
    else
        dd::log::Error("StorePage: no skin catalogue in this scene");
}

}  // namespace

std::shared_ptr<BallDATA> StorePage::ShapeData(int index) const {
    switch (index) {
        case 0:
            return Ball_Data;
        case 1:
            return Cone_Data;
        case 2:
            return Cube_Data;
        case 3:
            return Diamond_Data;
        case 4:
            return Donut_Data;
        default:
            return nullptr;
    }
}

bool StorePage::ShapeOwned(int index) const {
    // The range check comes first because the index subscripts the flag string. With flags
    // "10000", index 0 is owned at once, while index 2 depends on the catalogue and stays locked
    // if it has no skin.
    if (index < 0 || index > 4) return false;
    if (PrefHandler::ObjectLockStatus()[size_t(index)] == '1') return true;
    const std::shared_ptr<BallDATA> data = ShapeData(index);
    return data && SkinOwned(*data);
}

int StorePage::SelectedShape() const {
    // Before a choice the page's own index is returned unchecked; otherwise the first shape with
    // the chosen name wins, and shapes without data are skipped.
    if (SelectedSkinName() == "default") return PrefHandler::SelectedObject();
    const std::string chosen = ChosenSkinName();
    for (int i = 0; i < 5; ++i)
        if (ShapeData(i) && ShapeData(i)->name == chosen) return i;
    return -1;
}

void StorePage::Start() {
    SetObjStatus();
}

void StorePage::OnEnable() {
    ShopManager::OnSkinsChanged.Add(this, &StorePage::SetObjStatus);
    // The first refresh is left to Start; on later showings this catches up with changes missed
    // while unsubscribed.
    if (started()) SetObjStatus();
}

void StorePage::OnDisable() {
    ShopManager::OnSkinsChanged.Remove(this, &StorePage::SetObjStatus);
    // Forgetting the line makes the next showing report even if nothing changed.
    reported_.clear();
}

void StorePage::SetObjStatus() {
    auto label = [this](size_t i) -> dd::Text* {
        if (i >= buttons.size() || !buttons[i]) return nullptr;
        dd::Transform& t = buttons[i]->transform();
        if (t.childCount() == 0) return nullptr;
        return t.GetChild(0)->gameObject().GetComponent<dd::Text>();
    };
    auto picture = [this](size_t i) -> dd::UIImage* {
        if (i >= buttons.size() || !buttons[i]) return nullptr;
        return buttons[i]->GetComponent<dd::UIImage>();
    };
    auto show = [&](size_t i, const char* text, const std::shared_ptr<dd::Image>& sprite) {
        if (dd::Text* t = label(i)) t->text = text;
        if (sprite)
            if (dd::UIImage* image = picture(i)) image->sprite = sprite;
    };
    for (int i = 0; i < 5; ++i) {
        if (ShapeOwned(i))
            show(size_t(i), "SELECT", Spr_Grn);
        else
            show(size_t(i), "WATCH", Spr_Red);
    }
    // Must follow the loop, which would otherwise put SELECT back over SELECTED.
    if (const int chosen = SelectedShape(); chosen >= 0) show(size_t(chosen), "SELECTED", Spr_Grn);

    if (!gameObject().activeInHierarchy()) return;
    std::string line;
    for (size_t i = 0; i < 5; ++i)
        if (dd::Text* t = label(i)) line += " " + std::string(kStoreShapes[i]) + "=" + t->text;
    if (line == reported_) return;
    reported_ = line;
    dd::report::Line("shop SHAPES" + line);
}

void StorePage::Btn_Clicked(std::string str) {
    ClickSound();
    const int index = ShapeIndex(str);
    if (index < 0) return;
    if (ShapeOwned(index)) {
        PrefHandler::SetSelectedObject(index);
        SetObjStatus();
        SelectInCatalogue(ShapeData(index));
        return;
    }
    if (!AdManager::instance) {
        dd::log::Info("StorePage: no advertising manager; no video for ", str);
        return;
    }
    // The video ends later, when the page may be gone, so the callback keeps a dd::Ref it can
    // test.
    dd::Ref<StorePage> self = this;
    AdManager::instance->ShowRewardVideoWithCallback([self, index](bool rewarded) {
        if (!rewarded || !self) return;
        self->UnlockObject(index);
        SelectInCatalogue(self->ShapeData(index));
    });
}

// With i = 2, flags "10000" become "10100". Both values are stored before the refresh, which reads
// them back. The stored string must hold more than i characters.
void StorePage::UnlockObject(int i) {
    if (i < 0 || i > 4) return;
    std::string status = PrefHandler::ObjectLockStatus();
    status[size_t(i)] = '1';
    PrefHandler::SetObjectLockStatus(status);
    PrefHandler::SetSelectedObject(i);
    dd::log::Info("StorePage: lock status ", status);
    SetObjStatus();
}

void StorePage::CloseClicked() {
    ClickSound();
    gameObject().SetActive(false);
}
