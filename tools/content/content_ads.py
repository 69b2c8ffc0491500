"""The launch scene and the advertising settings, written by make_content.py.

The launch scene (build index 0) holds one persistent object, "AdManager": the advertising
manager, the ad network adapter, the analytics bridge, and a canvas over every scene with the
loading screen, the sandbox ad creatives ("AdCreative" with its "AdClose" button, the "AdBanner"
strip) and the toast line.

The ad settings are the designer's values, chosen so that a play-through of the eleven levels
meets every feature at least once, one pop-up after a level at the most: the launch
interstitial, interstitials after wins and fails paced by AdDelay, banners on the menu and result
pages, the gift box, watch-to-unlock, the rate pop-up and the share pop-up after completed levels
(watch-to-unlock after failed ones too), and the menu ad.
"""
import content_look
from scene_kit import CAMERA_FOV, button, call, comp, image, obj, rect, text, write

# The studio's other games, promoted by the menu ad and the exit ad (the first) and the
# cross-promotion image (each in turn). The record below holds their links; content_retention.py
# draws their pictures from this same list.
OTHER_GAMES = [
    ("SAND SORT", "com.digdrop.sandsort", ("#F4A261", "#E76F51")),
    ("BALL RUN", "com.digdrop.ballrun", ("#4D96FF", "#6BCB77")),
]


def market(package):
    return "market://details?id=" + package


ACTIONS = ["Launch_Ad", "Menu_Play", "LvlSelection_Play", "Upgrade_Play", "Lvl_Win", "Lvl_Fail",
           "Pause_Home", "Pause_Click", "LC_Next"]
PAGES = ["Menu", "LvlSelection", "Upgrade", "InGame", "LCPage", "LFPage", "Pause", "Settings",
         "Store", "Loading"]
ACTIONS_ON = {"Launch_Ad", "Menu_Play", "Lvl_Win", "Lvl_Fail"}
# Not in play (InGame): the strip would cover the goal container.
BANNER_PAGES = {"Menu", "LCPage", "LFPage", "Pause", "Settings"}

AD_CONFIGS = {
    "CurrentVersion": "0",
    "AdDelay": 30,
    "LastAdShownTime": 0,
    "IsDebugOn": 0,
    "IsAdsOn": 1,
    "IsMenuAdOn": 1,
    # Gameplay passes the level's own number (from 1). At most one pop-up follows a level: the
    # gift box every third level, watch-to-unlock on the levels before those (won, until one
    # item is unlocked, or failed), the rate pop-up on a few levels (where the gift box falls
    # too, it waits for the next level without one), the share pop-up where nothing else falls.
    "WatchToUnlockPopList_LC": list(range(2, 60, 3)),
    "WatchToUnlockPopList_LF": list(range(2, 60, 3)),
    "RatingPopInLevels": [3, 7, 15],
    "SharingPopInLevels": [10, 22, 40],
    "GiftPopInLevels": list(range(3, 61, 3)),
    "GiftBoxCoinsList": [100, 150, 200, 300, 500],
    "MenuAdImgLink": "https://promo.digdrop.invalid/menu_ad.png",
    "MenuAdLinkTo": market(OTHER_GAMES[0][1]),
    "ExitAdImgLink": "https://promo.digdrop.invalid/exit_ad.png",
    "ExitAdLinkTo": market(OTHER_GAMES[0][1]),
    "MenuAdUrl": "",
    "MgImgLinkList": [f"https://promo.digdrop.invalid/mg{i + 1}.png"
                      for i in range(len(OTHER_GAMES))],
    "MgLinkToList": [market(package) for _, package, _ in OTHER_GAMES],
    "M_Ad_ButtonAction": [{"CurrentAction": a, "IsActive": a in ACTIONS_ON} for a in ACTIONS],
    "M_Ad_BannerAtPage": [{"CurrentPage": p, "IsActive": p in BANNER_PAGES} for p in PAGES],
    "RotationAdsList": [1],
    "RotationVideoAdsList": [1],
    "RotationBannerAdsList": [1],
    "AdPriorityList": [1, 1, 1],
    "IsRwdAdBreakEnabled": 0,
    "AdStartFromlvl": 0,
}

SANDBOX_ADS = {
    "fillRate": 0.9,
    "latencySeconds": 0.6,
    "errors": {"NoFill": 3, "NetworkError": 1},
    "interstitialCloseDelay": 2.5,
    "rewardedCountdown": 5,
    "seed": 7,
}


def launch_scene():
    loading = obj("Loading", [rect(stretch=True), image("#2B2D42")], [
        obj("Title", [rect((0.5, 0.5), (1000, 200)), text("DIG DROP", 150, "#FFD166")],
            position=[0, 260, 0]),
        obj("Bar", [rect((0.5, 0.5), (800, 56)), image("#1D2033", 28, raycast=False)], [
            obj("Fill", [rect(stretch=True), comp("UIImage", color="#06D6A0", cornerRadius=28,
                                                   fillAmount=0, raycastTarget=False)]),
        ], position=[0, -200, 0]),
        obj("Percent", [rect((0.5, 0.5), (800, 90)), text("Loading 0%", 52, "#EDF2F4", bold=False)],
            position=[0, -300, 0]),
        # A menu scene that does not load (a damaged install): one line and a retry.
        obj("Error", [rect((0.5, 0.5), (1000, 320))], [
            obj("Text", [rect((0.5, 1), (1000, 90), pivot=(0.5, 1)),
                         text("", 46, "#EDF2F4", bold=False)]),
            button("Retry", "RETRY", (0, -70, 0), (420, 140),
                   [call("AdManager", "RetryMenuLoad", "AdManager")], color="#06D6A0",
                   backdrop="#2B2D42"),
        ], position=[0, -420, 0], active=False),
    ])
    banner = obj("AdBanner", [rect((0.5, 0), (1080, content_look.BANNER_HEIGHT), pivot=(0.5, 0)),
                              image("#F1FAEE")], [
        obj("Label", [rect(stretch=True), text("Sandbox banner ad", 46, "#2B2D42", bold=False)]),
    ], active=False)
    creative = obj("AdCreative", [rect(stretch=True), image("#101820")], [
        obj("Title", [rect((0.5, 0.5), (1000, 160)), text("Advertisement", 96, "#FFD166")],
            position=[0, 200, 0]),
        obj("Countdown", [rect((0.5, 0.5), (1000, 120)), text("", 60, "#EDF2F4", bold=False)],
            position=[0, 0, 0]),
        obj("AdClose", [rect((1, 1), (150, 150), pivot=(1, 1)), image("#D62A55", 75),
                        comp("Button", onClick=[call("AdManager", "Close", "AdCreativeScreen")])],
            [obj("Label", [rect(stretch=True), text("X", 80)])], position=[-40, -40, 0]),
    ], active=False)
    # Just under the level's top bar, on the screen's top edge: clear of the pages' buttons and of
    # the won card's coin line, which sit in the middle and low.
    toast = obj("Toast", [rect((0.5, 1), (960, 120), pivot=(0.5, 1)),
                          image("#000000CC", 40, raycast=False),
                          comp("ScaleTweenAnim", AnimTime=0.3)], [
        obj("Text", [rect(stretch=True), text("", 44, bold=False)]),
    ], position=[0, -(content_look.TOP_BAR_HEIGHT + 16), 0])
    manager = obj("AdManager", [
        comp("AdManager", Game_Category="Casual", MenuAdTexture=True, ExitAdTexture=True,
             WelcomeGiftReward=1000, RewardToWatchAnotherVideo=0, OfflineBonus_Hour=200,
             DailyBonus=1000,
             Loading="./Canvas/Loading", LoadingTxt="./Canvas/Loading/Percent",
             LoadingBar="./Canvas/Loading/Bar/Fill", LoadingError="./Canvas/Loading/Error",
             LoadingErrorTxt="./Canvas/Loading/Error/Text"),
        comp("AdController"),
        comp("FirebaseController"),
        comp("ToastHandler", line="./Canvas/Toast", lineText="./Canvas/Toast/Text"),
        # Hears the game being left from every scene: offline earnings count from then.
        comp("LeaveStamp"),
        comp("AdCreativeScreen", AdCreative="./Canvas/AdCreative",
             AdClose="./Canvas/AdCreative/AdClose", AdBanner="./Canvas/AdBanner",
             title="./Canvas/AdCreative/Title", countdown="./Canvas/AdCreative/Countdown"),
    ], [obj("Canvas", [comp("Canvas", sortingOrder=100)], [loading, banner, creative, toast])])
    camera = obj("Main Camera", [comp("Camera", fieldOfView=CAMERA_FOV,
                                      backgroundColor="#2B2D42")],
                 tag="MainCamera", position=[0, 0, -10])
    write("scenes/Launch.json", {"objects": [camera, manager]})


def write_content():
    launch_scene()
    write("settings/ad_configs.json", AD_CONFIGS)
    write("settings/sandbox_ads.json", SANDBOX_ADS)
