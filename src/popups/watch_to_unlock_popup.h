#pragma once
// The watch-to-unlock offer, opened by the advertising rules after some levels (its slot is
// AdPopUp::WatchToUnlock): it offers the next locked upgrade item of `UnlockUpgradeIndexs` (in
// this game, a premium ball skin whose key is "Zadezudad_<item>"), unlocks it for a watched reward
// video and then shows the congratulations view for it. Nothing opens once every item is unlocked,
// unless an unlock has just happened.
//
//   key                       default  meaning
//   "Zadezudad_<item>"        0        1 when the item is unlocked
//   "CurrentUpgradeIndex"     -1       position in UnlockUpgradeIndexs of the item last offered
//   "UpgradeSingleItemWatch"  0        1 once an item was unlocked by video
#include <vector>

#include "platform/core/component.h"

class WatchToUnlockPopUp : public dd::Component {
public:
    static inline dd::Ref<WatchToUnlockPopUp> instance;

    // ---- set in the scene ----
    dd::ObjectRef PopUp;
    dd::ObjectRef NoThanksBtn;  // its first child holds a Text that fades in
    dd::ObjectRef WatchTounlockPop;
    dd::ObjectRef CongratulationsPop;
    std::vector<dd::ObjectRef> AllUpgrades;  // one preview per item, by position
    std::vector<int> UnlockUpgradeIndexs;    // the item numbers, in offer order
    dd::ObjectRef Upgrades_N_Camera;         // shown while a preview is up, optional

    // ---- state ----
    bool IsShowUnlockedPop = false;  // Open shows the congratulations view
    int SelectedUpgradeIndex = 0;    // position of the item on offer

    void Open();
    void WatchToUnlockBtnClick();
    void ContinueBtnClick();
    void Close();

    bool IsAllUpgradesUnLocked() const;
    // The next position whose item is locked, after the stored "CurrentUpgradeIndex", wrapping;
    // stored. Call only while some item is locked.
    int GetLockedUpgradeIndex();
    void ShowUpgrade();
    void FadeIn();

    bool IsOpen() const;
    void Awake() override;
};
