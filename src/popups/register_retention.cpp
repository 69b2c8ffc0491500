/*
 * Gives the registry one entry per component, each listing the fields a scene fills in and the
 * methods its buttons call. Members that code sets at run time, or that belong to the class as a
 * whole, are left out where a scene value would have no use. The entries do not depend on each
 * other, so their order is free; only the coin range is shared, by the four social rewards.
 */
#include "popups/register_retention.h"

#include "ads/add_coins.h"
#include "platform/scene_io/registry.h"
#include "platform/ui/widgets.h"
#include "popups/exit_popup.h"
#include "popups/full_screen_controller.h"
#include "popups/menu_ad_page.h"
#include "popups/notification_handler.h"
#include "popups/other_game_controller.h"
#include "popups/rate_page.h"
#include "popups/share_page.h"
#include "popups/social_btns_controller.h"

void RegisterRetentionComponents(dd::ComponentRegistry& reg) {
    // One range for all four social rewards, so a change to kMaxRewardCoins moves their limits
    // together; a negative reward lies outside it.
    constexpr dd::FieldRange kCoins = dd::FieldRange::Within(0, kMaxRewardCoins);
    // StarClick takes the star count, so one method serves all five stars, with each binding
    // passing its own number: 4 leads to the rate button, 3 to the thank-you. The static instance
    // and RateSuccessCallBack belong to the class, not to a scene object, and are not listed.
    reg.Type<RatePage>("RatePage")
        .Field("PopUp", &RatePage::PopUp)
        .Field("FillStars", &RatePage::FillStars)
        .Field("RateBtn", &RatePage::RateBtn)
        .Field("ThankYouBtn", &RatePage::ThankYouBtn)
        .Field("Desc", &RatePage::Desc)
        .Method("Open", &RatePage::Open)
        .Method("Close", &RatePage::Close)
        .Method("StarClick", &RatePage::StarClick)
        .Method("RateClick", &RatePage::RateClick)
        .Method("ThankYouClick", &RatePage::ThankYouClick);
    // SuccessCallBack is public but left out: it answers the news that the game was rated, not a
    // press.
    reg.Type<RateBtnHandler>("RateBtnHandler").Method("RateClicked", &RateBtnHandler::RateClicked);
    // Close may be bound to more than one button, since it returns at once when the page is
    // already hidden.
    reg.Type<SharePage>("SharePage")
        .Field("PopUp", &SharePage::PopUp)
        .Field("CloseBtn", &SharePage::CloseBtn)
        .Field("Desc", &SharePage::Desc)
        .Method("Open", &SharePage::Open)
        .Method("Close", &SharePage::Close)
        .Method("ShareClick", &SharePage::ShareClick);
    // Landscape and portrait each have a panel and an image of their own, because the orientation
    // switch in PromotionSettings picks between them at run time.
    reg.Type<ExitPopUp>("ExitPopUp")
        .Field("PopUp_Ad_Landscape", &ExitPopUp::PopUp_Ad_Landscape)
        .Field("PopUp_Ad_Portrait", &ExitPopUp::PopUp_Ad_Portrait)
        .Field("PopUp_NoAd", &ExitPopUp::PopUp_NoAd)
        .Field("ThanksCard", &ExitPopUp::ThanksCard)
        .Field("ExitAdImg_L", &ExitPopUp::ExitAdImg_L)
        .Field("ExitAdImg_P", &ExitPopUp::ExitAdImg_P)
        .Method("YesClick", &ExitPopUp::YesClick)
        .Method("NoClick", &ExitPopUp::NoClick)
        .Method("PlayAgainClick", &ExitPopUp::PlayAgainClick)
        .Method("SetExitAdTexture", &ExitPopUp::SetExitAdTexture)
        .Method("ExitAdClick", &ExitPopUp::ExitAdClick);
    // There is no field for the delay before the ad shows: that is menuAdDelay in
    // PromotionSettings, which comes from the manager.
    reg.Type<MenuAdPage>("MenuAdPage")
        .Field("MenuAdImg", &MenuAdPage::MenuAdImg)
        .Field("CloseBtn", &MenuAdPage::CloseBtn)
        .Method("Open", &MenuAdPage::Open)
        .Method("showMenuAd", &MenuAdPage::showMenuAd)
        .Method("Close", &MenuAdPage::Close)
        .Method("MenuAdClick", &MenuAdPage::MenuAdClick)
        .Method("SetMenuAdTexture", &MenuAdPage::SetMenuAdTexture);
    // OtherGameIndex is left out because OnEnable sets it from the stored position before a
    // picture shows, so a scene value would be overwritten. MGBtnClick closes the image itself and
    // needs no second binding to Close.
    reg.Type<OtherGameController>("OtherGameController")
        .Field("OtherGameImage", &OtherGameController::OtherGameImage)
        .Method("Close", &OtherGameController::Close)
        .Method("MGBtnClick", &OtherGameController::MGBtnClick);
    // Each network takes four entries: button, coin text, ranged reward and click method. A
    // further network needs all four, with the range on its reward.
    reg.Type<SocialBtnsController>("SocialBtnsController")
        .Field("FacebookBtn", &SocialBtnsController::FacebookBtn)
        .Field("YoutubeBtn", &SocialBtnsController::YoutubeBtn)
        .Field("TwitterBtn", &SocialBtnsController::TwitterBtn)
        .Field("InstagramBtn", &SocialBtnsController::InstagramBtn)
        .Field("FBCoinsTxt", &SocialBtnsController::FBCoinsTxt)
        .Field("YoutubeCoinsTxt", &SocialBtnsController::YoutubeCoinsTxt)
        .Field("TwitterCoinsTxt", &SocialBtnsController::TwitterCoinsTxt)
        .Field("InstagramCoinsTxt", &SocialBtnsController::InstagramCoinsTxt)
        .Field("FBRewardCoins", &SocialBtnsController::FBRewardCoins, kCoins)
        .Field("YoutubeRewardCoins", &SocialBtnsController::YoutubeRewardCoins, kCoins)
        .Field("TwitterRewardCoins", &SocialBtnsController::TwitterRewardCoins, kCoins)
        .Field("InstagramRewardCoins", &SocialBtnsController::InstagramRewardCoins, kCoins)
        .Method("Open", &SocialBtnsController::Open)
        .Method("Close", &SocialBtnsController::Close)
        .Method("FacebookBtnClick", &SocialBtnsController::FacebookBtnClick)
        .Method("YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick)
        .Method("TwitterBtnClick", &SocialBtnsController::TwitterBtnClick)
        .Method("InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
    reg.Type<FullScreenController>("FullScreenController")
        .Method("ShowFullScreen", &FullScreenController::ShowFullScreen);
    // The field's odd spelling is the same in the member and in the string; scenes have to use it
    // as it stands.
    reg.Type<NotificationHandler>("NotificationHandler")
        .Field("Allnotificaiontexts", &NotificationHandler::Allnotificaiontexts)
        .Method("SetNotifications", &NotificationHandler::SetNotifications);
}
