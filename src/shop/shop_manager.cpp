/*
 * Fills the catalogue with one slot per skin, keeps the slots in step with the stored unlocks and
 * choice, and puts a chosen skin on the balls in the scene. SelectBall stores the name and raises
 * OnSkinsChanged; its handler RefreshHolders then rereads ownership, moves the marker, lays out
 * the grid again and reports the page if its text changed. These passes share ballHolders, which
 * follows the order of `skins`, and test each entry before using it.
 */
#include "shop/shop_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/report_line.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/mesh_filter.h"
#include "shop/ball_data.h"
#include "shop/ball_holder.h"

void ShopManager::OnSingletonAwake() {
    GenerateHolders();
    SetSelectedBall();
    // Subscribed last, so that a SelectBall made by SetSelectedBall does not run RefreshHolders on
    // this page while it is still being set up.
    OnSkinsChanged.Add(this, &ShopManager::RefreshHolders);
}

void ShopManager::OnEnable() {
    if (Instance() == this) RefreshHolders();
}

void ShopManager::OnDestroy() {
    // Unsubscribes before the base class teardown, so the event keeps no handler on a destroyed
    // page.
    OnSkinsChanged.Remove(this, &ShopManager::RefreshHolders);
    Singleton::OnDestroy();
}

void ShopManager::GenerateHolders() {
    if (!ballHolderPrefab || !contentTransform) {
        dd::log::Error("ShopManager: ballHolderPrefab and contentTransform must be set");
        return;
    }
    dd::Engine& engine = gameObject().engine();
    for (const auto& skin : skins) {
        if (!skin) continue;
        dd::GameObject* copy =
            engine.Instantiate(*ballHolderPrefab, &contentTransform->transform());
        copy->SetName(skin->name);  // scripts press a slot by its skin's name
        auto* holder = copy->GetComponent<BallHolder>();
        if (!holder) {
            dd::log::Error("ShopManager: the slot template has no BallHolder");
            engine.Destroy(copy);
            return;
        }
        holder->Set(skin);
        ballHolders.push_back(holder);
    }
    Layout();
}

void ShopManager::Layout() {
    int cell = 0;
    const int perRow = std::max(columns, 1);
    for (auto& holder : ballHolders) {
        if (!holder || !holder->data) continue;
        const bool listed = holder->data->IsListed();
        holder->gameObject().SetActive(listed);
        if (!listed) continue;
        // Centres the columns on x = 0: three columns of width 100 sit at -100, 0 and 100, and the
        // fourth listed skin starts the second row. Unlisted skins take no cell, so they leave no
        // gap.
        const float x = (float(cell % perRow) - float(perRow - 1) * 0.5f) * cellSize.x;
        const float y = -float(cell / perRow) * cellSize.y;
        holder->transform().SetLocalPosition({x, y, 0});
        ++cell;
    }
}

void ShopManager::RefreshHolders() {
    const std::string chosen = ChosenSkinName();
    for (auto& holder : ballHolders) {
        if (!holder) continue;
        holder->UpdateHolder();
        holder->Selected(holder->data && holder->data->name == chosen);
    }
    // Ownership may have changed which premium skins are listed, and a newly listed one shifts the
    // slots after it.
    Layout();
    if (PageState() != reported_) ReportPage();
}

void ShopManager::ReportPage() {
    // Remembered even when empty, as it is with no slot visible, so that showing the page again
    // counts as a change.
    reported_ = PageState();
    if (!reported_.empty()) dd::report::Line("shop SKINS" + reported_);
}

std::string ShopManager::PageState() const {
    std::string line;
    for (auto& holder : ballHolders) {
        if (!holder || !holder->data || !holder->gameObject().activeInHierarchy()) continue;
        line += " " + holder->data->name + "=";
        if (!SkinOwned(*holder->data))
            line += std::to_string(holder->price) + "$";
        else
            line += holder->selected && holder->selected->activeSelf() ? "OWNED/SELECTED" : "OWNED";
    }
    return line;
}

void ShopManager::SetSelectedBall() {
    std::string stored = SelectedSkinName();
    for (auto& holder : ballHolders) {
        if (holder && holder->data && holder->data->name == stored && !SkinOwned(*holder->data)) {
            // Kept as stored (an unlock may be read back later), shown as the default skin.
            dd::log::Warn("Shop: the selected skin ", dd::log::Quoted(stored),
                          " is not owned; showing the default skin");
            stored = "default";
            break;
        }
    }
    std::shared_ptr<BallDATA> match;
    for (auto& holder : ballHolders) {
        if (!holder) continue;
        const bool is = holder->data && holder->data->name == stored;
        holder->Selected(is);
        if (is && !match) match = holder->data;
    }
    // Selecting the match writes the same name back and puts its mesh on balls already in the
    // scene. Without a match nothing is stored, so an unowned choice stays as it was.
    if (match) SelectBall(match);
}

void ShopManager::SelectBall(std::shared_ptr<BallDATA> data) {
    if (!data) return;
    // Stored before the event is raised, because RefreshHolders reads the choice back from the
    // preferences.
    dd::PlayerPrefs::SetString("Selected", data->name);
    dd::log::Info("Shop: selected ", data->name);
    OnSkinsChanged.Invoke();
    if (!data->mesh) return;
    // Reaches only balls that exist now; later ones look up their mesh through SelectedSkinMesh
    // when created.
    for (dd::GameObject* ball : gameObject().engine().FindGameObjectsWithTag("Ball"))
        if (auto* filter = ball->GetComponent<dd::MeshFilter>()) filter->mesh = data->mesh;
}
