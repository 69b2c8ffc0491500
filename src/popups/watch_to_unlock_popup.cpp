/*
 * Offers one locked item at a time for a reward video, then reopens itself as a congratulations
 * view once the reward is granted. Open takes one of two paths by IsShowUnlockedPop: the offer
 * moves the stored position on to a locked item, while the congratulations keep
 * SelectedUpgradeIndex, so the item just unlocked is the one shown. UnlockUpgradeIndexs and
 * AllUpgrades are parallel lists: the same position gives the item number for the stored key and
 * the preview to show.
 */
#include "popups/watch_to_unlock_popup.h"

#include "ads/popup_slots.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/widgets.h"
#include "popups/popup_common.h"
#include "shop/ball_data.h"

namespace {

constexpr const char* kCurrentKey = "CurrentUpgradeIndex";
constexpr const char* kWatchedKey = "UpgradeSingleItemWatch";

bool ItemUnlocked(int item) {
    return dd::PlayerPrefs::GetInt(UpgradeItemKey(item), 0) != 0;
}

void SetActive(const dd::ObjectRef& o, bool active) {
    if (o) o->SetActive(active);
}

dd::Text* FadingText(const dd::ObjectRef& button) {
    if (!button || button->transform().childCount() == 0) return nullptr;
    return button->transform().GetChild(0)->gameObject().GetComponent<dd::Text>();
}

}  // namespace

void WatchToUnlockPopUp::Awake() {
    instance = this;
    IsShowUnlockedPop = false;
    FillPopUpSlot(AdPopUp::WatchToUnlock, *this);
    gameObject().SetActive(false);
}

bool WatchToUnlockPopUp::IsOpen() const {
    return gameObject().activeSelf();
}

bool WatchToUnlockPopUp::IsAllUpgradesUnLocked() const {
    for (int item : UnlockUpgradeIndexs)
        if (!ItemUnlocked(item)) return false;
    return true;
}

int WatchToUnlockPopUp::GetLockedUpgradeIndex() {
    const int count = int(UnlockUpgradeIndexs.size());
    // The loop below ends only because some item is locked. This check guarantees that, and an
    // empty list never reaches the loop either.
    if (count == 0 || IsAllUpgradesUnLocked()) return 0;
    // A loop in place of the self-call: at most one full turn reaches a locked item.
    for (;;) {
        const int i = AdvanceStoredPosition(kCurrentKey, count);
        if (!ItemUnlocked(UnlockUpgradeIndexs[size_t(i)])) return i;
    }
}

void WatchToUnlockPopUp::Open() {
    if (IsAllUpgradesUnLocked() && !IsShowUnlockedPop) return;
    // Read before activation, so that reopening from the reward callback does not announce the
    // pop-up a second time.
    const bool wasOpen = IsOpen();
    gameObject().SetActive(true);
    if (!wasOpen) AnnouncePopUp("WatchToUnlockPopUp", true);
    SetActive(WatchTounlockPop, false);
    SetActive(CongratulationsPop, false);
    // A pop-up reopened in place still has its last view and preview up, so all are hidden before
    // the new ones are shown.
    for (auto& preview : AllUpgrades) SetActive(preview, false);
    if (IsShowUnlockedPop) {
        dd::log::Info("---- WatchToUnlock congratulations for position ", SelectedUpgradeIndex);
        dd::PlayerPrefs::SetInt(kWatchedKey, 1);
        SetActive(CongratulationsPop, true);
        ShowUpgrade();
    } else {
        SetActive(WatchTounlockPop, true);
        SelectedUpgradeIndex = GetLockedUpgradeIndex();
        ShowUpgrade();
        if (NoThanksBtn)
            dd::ScaleFrom(*NoThanksBtn, {.x = 0.0f, .y = 0.0f},
                          {.time = 0.5f, .delay = 0.5f, .ease = dd::EaseType::spring});
    }
    SlideIn(PopUp, {0, 0, 0}, {.y = 1000.0f});
    if (dd::Text* text = FadingText(NoThanksBtn)) text->color.a = 0;
    // Drops a fade left pending by an earlier Open. The text starts at alpha 0, begins to fade in
    // after 2 s and is opaque about 4 s after opening.
    CancelInvoke(&WatchToUnlockPopUp::FadeIn);
    Invoke(&WatchToUnlockPopUp::FadeIn, 2.0f);
}

void WatchToUnlockPopUp::ShowUpgrade() {
    dd::log::Info("---- WatchToUnlock showing position ", SelectedUpgradeIndex);
    SetActive(Upgrades_N_Camera, true);
    if (SelectedUpgradeIndex >= 0 && SelectedUpgradeIndex < int(AllUpgrades.size()))
        SetActive(AllUpgrades[size_t(SelectedUpgradeIndex)], true);
}

void WatchToUnlockPopUp::FadeIn() {
    if (!FadingText(NoThanksBtn)) return;
    dd::ObjectRef button = NoThanksBtn;
    dd::ValueTo(*this, 0.0f, 1.0f,
                [button](float a) {
                    // The text is looked up again at each step, so a step that finds none does
                    // nothing.
                    if (dd::Text* text = FadingText(button)) text->color.a = a;
                },
                {.time = 2.0f});
}

void WatchToUnlockPopUp::WatchToUnlockBtnClick() {
    dd::log::Info("---- MenuWatchVideo Click");
    if (!IsOpen() || IsShowUnlockedPop) return;
    RequestRewardVideo(*this, [this](bool rewarded) {
        if (!rewarded || IsShowUnlockedPop) return;
        // The key takes the item number, not the position: with items {5, 8} and position 1 this
        // sets "Zadezudad_8".
        if (SelectedUpgradeIndex >= 0 && SelectedUpgradeIndex < int(UnlockUpgradeIndexs.size()))
            dd::PlayerPrefs::SetInt(
                UpgradeItemKey(UnlockUpgradeIndexs[size_t(SelectedUpgradeIndex)]), 1);
        // Set before Open: once the last item is unlocked Open would otherwise return at once, and
        // with items left it would offer the next one.
        IsShowUnlockedPop = true;
        Open();
    });
}

void WatchToUnlockPopUp::ContinueBtnClick() {
    Close();
}

void WatchToUnlockPopUp::Close() {
    SetActive(Upgrades_N_Camera, false);
    if (!IsOpen()) return;
    gameObject().SetActive(false);
    AnnouncePopUp("WatchToUnlockPopUp", false);
}
