/*
 * Ties each pop-up class to a string name and chains its fields and methods onto that entry as
 * pairs of name and member pointer. The strings are what scene data refers to: changing one cuts
 * off the scenes that use it, even if the C++ member stays the same. Nothing here creates a page;
 * that happens when a scene is loaded.
 */
#include "popups/register_components.h"

#include "platform/scene_io/registry.h"
#include "platform/ui/widgets.h"
#include "popups/coins_added_popup.h"
#include "popups/daily_gift_page.h"
#include "popups/date_controller.h"
#include "popups/gift_box_popup.h"
#include "popups/leave_stamp.h"
#include "popups/menu_rewards.h"
#include "popups/offline_earnings_page.h"
#include "popups/watch_to_unlock_popup.h"
#include "popups/welcome_gift_page.h"

void RegisterPopupsComponents(dd::ComponentRegistry& reg) {
    // These two expose no fields or methods: a scene can place them by name but has nothing to set
    // or bind.
    reg.Type<DateController>("DateController");
    reg.Type<LeaveStamp>("LeaveStamp");
    // The only field in this function with limits: 0 to 60.
    reg.Type<MenuRewards>("MenuRewards")
        .Field("delay", &MenuRewards::delay, dd::FieldRange::Within(0, 60));
    // ClaimBtnClick is reached by a bound button and also from ClaimTimedRewardDoubled, which
    // calls it by its C++ name once the video has ended. Renaming the method therefore touches
    // that template too, as renaming Close touches ClaimTimedReward and CloseRewardPage.
    reg.Type<DailyGiftPage>("DailyGiftPage")
        .Field("PopUp", &DailyGiftPage::PopUp)
        .Field("ClaimDouble", &DailyGiftPage::ClaimDouble)
        .Field("Claim", &DailyGiftPage::Claim)
        .Field("CloseBtn", &DailyGiftPage::CloseBtn)
        .Field("RewardValueTxt", &DailyGiftPage::RewardValueTxt)
        .Field("CoinEffect", &DailyGiftPage::CoinEffect)
        .Method("Open", &DailyGiftPage::Open)
        .Method("ClaimBtnClick", &DailyGiftPage::ClaimBtnClick)
        .Method("ClaimVideoBtnClick", &DailyGiftPage::ClaimVideoBtnClick)
        .Method("Close", &DailyGiftPage::Close);
    // The claimed flag and the coin count stay out, since they change at run time: a watched video
    // turns an offer of 600 into 1200 before the plain claim. Open takes the hours away as a
    // number, so it cannot go through FillPopUpSlot, which calls Open with no argument.
    reg.Type<OfflineEarningsPage>("OfflineEarningsPage")
        .Field("PopUp", &OfflineEarningsPage::PopUp)
        .Field("ClaimDouble", &OfflineEarningsPage::ClaimDouble)
        .Field("Claim", &OfflineEarningsPage::Claim)
        .Field("CoinsTxt", &OfflineEarningsPage::CoinsTxt)
        .Field("CoinsBlastEffect", &OfflineEarningsPage::CoinsBlastEffect)
        .Method("Open", &OfflineEarningsPage::Open)
        .Method("ClaimBtnClick", &OfflineEarningsPage::ClaimBtnClick)
        .Method("Claim_DoubleClick", &OfflineEarningsPage::Claim_DoubleClick)
        .Method("Close", &OfflineEarningsPage::Close);
    // No Open is registered for this page, so a scene button has no such name to bind.
    reg.Type<CoinsAddedPopUp>("CoinsAddedPopUp")
        .Field("PopUp", &CoinsAddedPopUp::PopUp)
        .Field("ClaimBtn", &CoinsAddedPopUp::ClaimBtn)
        .Field("Claim2XBtn", &CoinsAddedPopUp::Claim2XBtn)
        .Field("Desc", &CoinsAddedPopUp::Desc)
        .Field("RewardDesc", &CoinsAddedPopUp::RewardDesc)
        .Method("ClaimBtnClick", &CoinsAddedPopUp::ClaimBtnClick)
        .Method("Claim2XBtnClick", &CoinsAddedPopUp::Claim2XBtnClick)
        .Method("Close", &CoinsAddedPopUp::Close);
    // claimBtnClick has a small first letter here, unlike ClaimBtnClick on the other pages, and a
    // binding must spell it so.
    reg.Type<WelcomeGiftPage>("WelcomeGiftPage")
        .Field("PopUp", &WelcomeGiftPage::PopUp)
        .Field("ClaimBtn", &WelcomeGiftPage::ClaimBtn)
        .Field("Desc", &WelcomeGiftPage::Desc)
        .Method("Open", &WelcomeGiftPage::Open)
        .Method("claimBtnClick", &WelcomeGiftPage::claimBtnClick)
        .Method("Close", &WelcomeGiftPage::Close);
    reg.Type<GiftBoxPopUp>("GiftBoxPopUp")
        .Field("PopUp", &GiftBoxPopUp::PopUp)
        .Field("ContinueBtn", &GiftBoxPopUp::ContinueBtn)
        .Field("NoThanksBtn", &GiftBoxPopUp::NoThanksBtn)
        .Method("Open", &GiftBoxPopUp::Open)
        .Method("ContinueBtnClick", &GiftBoxPopUp::ContinueBtnClick)
        .Method("NoThanksBtnClick", &GiftBoxPopUp::NoThanksBtnClick)
        .Method("Close", &GiftBoxPopUp::Close);
    // The strings repeat the members' own spelling, WatchTounlockPop and UnlockUpgradeIndexs
    // included; tidying a string alone would part it from the scenes that use it.
    reg.Type<WatchToUnlockPopUp>("WatchToUnlockPopUp")
        .Field("PopUp", &WatchToUnlockPopUp::PopUp)
        .Field("NoThanksBtn", &WatchToUnlockPopUp::NoThanksBtn)
        .Field("WatchTounlockPop", &WatchToUnlockPopUp::WatchTounlockPop)
        .Field("CongratulationsPop", &WatchToUnlockPopUp::CongratulationsPop)
        .Field("AllUpgrades", &WatchToUnlockPopUp::AllUpgrades)
        .Field("UnlockUpgradeIndexs", &WatchToUnlockPopUp::UnlockUpgradeIndexs)
        .Field("Upgrades_N_Camera", &WatchToUnlockPopUp::Upgrades_N_Camera)
        .Method("Open", &WatchToUnlockPopUp::Open)
        .Method("WatchToUnlockBtnClick", &WatchToUnlockPopUp::WatchToUnlockBtnClick)
        .Method("ContinueBtnClick", &WatchToUnlockPopUp::ContinueBtnClick)
        .Method("Close", &WatchToUnlockPopUp::Close);
}
