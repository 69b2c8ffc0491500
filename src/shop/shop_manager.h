#pragma once
// The skin catalogue: one BallHolder slot per skin, created under `contentTransform` from the
// `ballHolderPrefab` template when the component is created, laid out in a grid of `columns`
// (cells of `cellSize` canvas units, first row at the top). Premium skins get a slot that stays
// hidden until their video has been watched.
//
// SelectBall is where every selection ends, from the catalogue or the store page: it stores the
// skin's name under "Selected" (the one record of the choice; new balls read it when they are
// created, see BallAssets::skinMeshSource), raises OnSkinsChanged and reskins every ball in play
// (objects tagged "Ball"; lost balls, tagged "CollidedBall", keep their mesh).
//
// Both pages (this catalogue, SKINS, and the store page, SHAPES) refresh on OnSkinsChanged, which
// every unlock and selection raises, so each shows what the other just did. A page refreshed
// while on screen says what it shows on the report ("shop SKINS Ball=OWNED/SELECTED Cone=500$").
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/singleton.h"

struct BallDATA;
class BallHolder;

class ShopManager : public dd::Singleton<ShopManager> {
public:
    // ---- set in the scene ----
    std::vector<std::shared_ptr<BallDATA>> skins;  // in display order
    dd::ObjectRef ballHolderPrefab;                // one slot, carrying a BallHolder
    dd::ObjectRef contentTransform;                // where the slots go
    int columns = 3;
    glm::vec2 cellSize{320, 380};

    // ---- state ----
    std::vector<dd::Ref<BallHolder>> ballHolders;  // in the order of `skins`

    // Creates the slots.
    void GenerateHolders();
    // Marks the slot of the stored "Selected" and applies its skin; an unknown name marks none
    // and changes no mesh.
    void SetSelectedBall();
    // Selects `data`, see the header comment.
    void SelectBall(std::shared_ptr<BallDATA> data);
    // Refreshes every slot (its look and the selection marker) and the grid (a premium skin
    // unlocked meanwhile appears); reports the page when it is on screen.
    void RefreshHolders();
    // The report line of the page, when any slot is on screen.
    void ReportPage();
    // What the page shows, "" when no slot is on screen.
    std::string PageState() const;

    // Raised after a skin was unlocked or selected, on either page.
    static inline dd::Event<> OnSkinsChanged;

    void OnEnable() override;
    void OnDestroy() override;

protected:
    void OnSingletonAwake() override;

private:
    void Layout();
    std::string reported_;  // the last report line, so a refresh that changes nothing says nothing
};
