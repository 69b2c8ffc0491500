"""The skin shop and the reward pop-ups: skin records, button pictures, the menu's skins and store
pages with the timed and welcome rewards, and the pop-ups of the level scenes.

make_content.py calls write_assets() once and puts menu_pages(), menu_objects() and level_popups()
into its scenes.
"""
import os
import struct
import zlib

# Catalogue skins in display order: (name, mesh, price). Ball is unlocked from the start.
CATALOGUE = [
    ("Ball", "Ball", 0),
    ("Cone", "Cone", 500),
    ("Cube", "Cube", 750),
    ("Diamond", "Diamond", 1000),
    ("Donut", "Donut", 1500),
    ("Cylinder", "Cylinder", 2000),
    ("Capsule", "Capsule", 2500),
    ("Pyramid", "Pyramid", 3000),
]
# Premium skins a watched video unlocks (the watch-to-unlock items): (name, mesh, item number).
PREMIUM = [("Star", "Star", 1), ("Gear", "Gear", 2)]
SHAPES = ["Ball", "Cone", "Cube", "Diamond", "Donut"]  # the store page's five, in order

COLUMNS, CELL = 4, (240, 300)


def _mc():
    import make_content  # the shared scene helpers; imported late (make_content imports us)
    return make_content


# ---------------------------------------------------------------- assets
def _png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def _button_picture(path, top, bottom):
    """A rounded button face, lighter at the top, with a soft edge."""
    w, h, r = 96, 48, 18

    def pixel(x, y):
        cx = min(max(x + 0.5, r), w - r)
        cy = min(max(y + 0.5, r), h - r)
        d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
        alpha = max(0.0, min(1.0, r - d + 0.5))
        t = y / (h - 1)
        c = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
        return c + [int(255 * alpha)]

    _png(path, w, h, pixel)


def write_assets():
    mc = _mc()
    for name, mesh, price in CATALOGUE:
        record = {"mesh": mesh, "isPreunklocked": price == 0}
        if price:
            record["price"] = price
        mc.write(f"skins/{name}.json", record)
    for name, mesh, item in PREMIUM:
        mc.write(f"skins/{name}.json", {"mesh": mesh, "upgradeItem": item})
    _button_picture(os.path.join(mc.ROOT, "sprites", "Button Red.png"), (255, 107, 107), (201, 42, 62))
    _button_picture(os.path.join(mc.ROOT, "sprites", "Button Green.png"), (99, 230, 190), (12, 166, 120))


# ---------------------------------------------------------------- shared pieces
def _card(mc, size, children, color="#FFFFFF"):
    return mc.obj("Card", [mc.rect((0.5, 0.5), size), mc.image(color, 60)], children)


def _label(mc, name, s, pos, size=(800, 120), font=56, color="#1D3557", bold=True):
    return mc.obj(name, [mc.rect((0.5, 0.5), size), mc.text(s, font, color, bold)], position=list(pos))


def _page(mc, name, component, card, active=True):
    """A full-screen dimmed page that blocks presses to what lies under it."""
    return mc.obj(name, [mc.rect(stretch=True), mc.image("#0B132BC8"), component], [card], active=active)


def _sparkle(mc, pos):
    return mc.obj("Coin Effect", [mc.rect((0.5, 0.5), (700, 140)), mc.text("+ ✦ ✦ ✦ +", 90, "#FFB400"),
                                  mc.comp("ScaleTweenAnim", AnimTime=0.4)], position=list(pos), active=False)


# ---------------------------------------------------------------- the menu
def _slot_template(mc):
    return mc.obj("Slot Template", [
        mc.rect((0.5, 0.5), (CELL[0] - 20, CELL[1] - 20)), mc.image("#FFFFFF26", 36),
        mc.comp("Button", onClick=[mc.call(".", "HandlePressButton", "BallHolder")]),
        mc.comp("BallHolder", unlocked="./Unlocked", locked="./Locked", selected="./Selected",
                icon="./Icon", priceText="./Locked/Price"),
    ], [
        mc.obj("Icon", [mc.rect((0.5, 0.5), (170, 170)), mc.image("#FFFFFF", raycast=False)],
               position=[0, 30, 0]),
        mc.obj("Unlocked", [mc.rect((0.5, 0.5), (200, 50)), mc.text("OWNED", 34, "#06D6A0")],
               position=[0, -100, 0]),
        mc.obj("Locked", [mc.rect(stretch=True), mc.image("#0B132B80", 36, raycast=False)], [
            mc.obj("Lock", [mc.rect((0.5, 0.5), (200, 60)), mc.text("LOCKED", 30, "#EDF2F4")],
                   position=[0, 30, 0]),
            mc.obj("Price", [mc.rect((0.5, 0.5), (200, 60)), mc.text("", 40, "#FFD166")],
                   position=[0, -100, 0]),
        ]),
        mc.obj("Selected", [mc.rect((1, 1), (64, 64)), mc.image("#06D6A0", 32, raycast=False)],
               [mc.obj("Tick", [mc.rect(stretch=True), mc.text("✓", 44)])], position=[-16, -16, 0]),
    ], active=False)


def _skins_page(mc):
    rows = (len(CATALOGUE) + len(PREMIUM) + COLUMNS - 1) // COLUMNS
    top = (rows - 1) * CELL[1] / 2 + 60
    return mc.obj("Skins Page", [mc.rect(stretch=True), mc.image("#1D3557"), mc.comp("SettingsPage")], [
        mc.obj("Title", [mc.rect((0.5, 1), (900, 160)), mc.text("BALL SKINS", 90, "#FFD166")],
               position=[0, -260, 0]),
        mc.obj("Coins", [mc.rect((0.5, 1), (600, 90)), mc.text("", 56, "#FFD166"),
                         mc.comp("CoinDisplay", moneyText=".")], position=[0, -380, 0]),
        mc.obj("List", [mc.rect((0.5, 0.5), (COLUMNS * CELL[0], rows * CELL[1]))],
               [mc.obj("Content", [mc.rect((0.5, 0.5), (10, 10))], position=[0, top, 0])]),
        _slot_template(mc),
        mc.button("Back", "BACK", (0, -720, 0), (420, 130),
                  [mc.call("Canvas/Skins Page", "BackClicked", "SettingsPage")], color="#EF476F"),
    ], active=False)


def _store_page(mc):
    rows = []
    for i, shape in enumerate(SHAPES):
        y = 430 - i * 225
        rows.append(mc.obj(f"{shape} Row", [mc.rect((0.5, 0.5), (900, 200)), mc.image("#FFFFFF1A", 40, raycast=False)], [
            mc.obj("Icon", [mc.rect((0.5, 0.5), (170, 170)), mc.image("#FFFFFF", raycast=False),
                            mc.comp("SkinIcon", skin=shape)], position=[-340, 0, 0]),
            mc.obj("Name", [mc.rect((0.5, 0.5), (300, 100)), mc.text(shape.upper(), 48, align="MiddleLeft")],
                   position=[-70, 0, 0]),
            mc.obj(shape, [mc.rect((0.5, 0.5), (330, 140)), mc.comp("UIImage", color="#FFFFFF", sprite="Button Green"),
                           mc.comp("Button", onClick=[mc.call("Canvas/Store Page", "Btn_Clicked", "StorePage", shape)])],
                   [mc.obj("Label", [mc.rect(stretch=True), mc.text("SELECT", 50)])], position=[260, 0, 0]),
        ], position=[0, y, 0]))
    page = mc.comp("StorePage", Ball_Data="Ball", Cone_Data="Cone", Cube_Data="Cube", Diamond_Data="Diamond",
                   Donut_Data="Donut", buttons=[f"Canvas/Store Page/{s} Row/{s}" for s in SHAPES],
                   Spr_Red="Button Red", Spr_Grn="Button Green", Btn_close="Canvas/Store Page/Close")
    return mc.obj("Store Page", [mc.rect(stretch=True), mc.image("#1D3557"), page], [
        mc.obj("Title", [mc.rect((0.5, 1), (900, 160)), mc.text("SHAPES", 90, "#FFD166")], position=[0, -260, 0]),
        mc.obj("Note", [mc.rect((0.5, 1), (900, 80)), mc.text("watch a video to unlock a shape", 40, "#EDF2F4", bold=False)],
               position=[0, -370, 0]),
        *rows,
        mc.button("Close", "BACK", (0, -720, 0), (420, 130), [mc.call("Canvas/Store Page", "CloseClicked", "StorePage")],
                  color="#EF476F"),
    ], active=False)


def _welcome_gift(mc):
    card = _card(mc, (860, 900), [
        _label(mc, "Title", "WELCOME!", (0, 300), font=90, color="#EF476F"),
        _label(mc, "Gift", "★", (0, 120), size=(300, 200), font=150, color="#FFB400"),
        _label(mc, "Desc", "A bag of coins to start digging", (0, -60), font=46, bold=False),
        mc.button("Claim", "CLAIM", (0, -280, 0), (480, 160),
                  [mc.call("Canvas/Welcome Gift", "claimBtnClick", "WelcomeGiftPage")], color="#06D6A0", font=70),
    ])
    return _page(mc, "Welcome Gift", mc.comp("WelcomeGiftPage", PopUp="./Card", ClaimBtn="./Card/Claim",
                                              Desc="./Card/Desc"), card)


def _timed_reward_card(mc, page, cls, title, title_color, note, double_method, extra=()):
    """The card of a timed reward: the amount, a doubled claim through a video and a plain claim."""
    return _card(mc, (860, 1000), [
        _label(mc, "Title", title, (0, 360), font=84, color=title_color),
        _label(mc, "Note", note, (0, 250), font=40, bold=False),
        _label(mc, "Amount", "", (0, 110), size=(700, 150), font=120, color="#FFB400"),
        _label(mc, "Unit", "coins", (0, 0), font=44, bold=False),
        _sparkle(mc, (0, 110)),
        mc.button("Claim Double", "▶ CLAIM 2X", (0, -170, 0), (560, 160),
                  [mc.call(page, double_method, cls)], color="#FFB400", font=62),
        mc.button("Claim", "CLAIM", (0, -360, 0), (400, 120),
                  [mc.call(page, "ClaimBtnClick", cls)], color="#06D6A0", font=52),
        *extra,
    ])


def _daily_gift(mc):
    page = "Canvas/Daily Gift"
    close = mc.button("Close", "✕", (-70, -70, 0), (100, 100), [mc.call(page, "Close", "DailyGiftPage")],
                      anchor=(1, 1), color="#8D99AE", font=56)
    card = _timed_reward_card(mc, page, "DailyGiftPage", "DAILY GIFT", "#EF476F", "come back every day for more",
                              "ClaimVideoBtnClick", [close])
    return _page(mc, "Daily Gift", mc.comp("DailyGiftPage", PopUp="./Card", ClaimDouble="./Card/Claim Double",
                                            Claim="./Card/Claim", CloseBtn="./Card/Close",
                                            RewardValueTxt="./Card/Amount", CoinEffect="./Card/Coin Effect"), card)


def _offline_earnings(mc):
    page = "Canvas/Offline Earnings"
    card = _timed_reward_card(mc, page, "OfflineEarningsPage", "WELCOME BACK", "#118AB2",
                              "coins dug while you were away", "Claim_DoubleClick")
    return _page(mc, "Offline Earnings", mc.comp("OfflineEarningsPage", PopUp="./Card",
                                                  ClaimDouble="./Card/Claim Double", Claim="./Card/Claim",
                                                  CoinsTxt="./Card/Amount",
                                                  CoinsBlastEffect="./Card/Coin Effect"), card)


def menu_pages():
    """Canvas children of the menu: the skins page (the catalogue) and the store page."""
    mc = _mc()
    return [_skins_page(mc), _store_page(mc)]


def menu_reward_pages():
    """The last canvas children of the menu, above everything: the welcome and timed rewards."""
    mc = _mc()
    return [_welcome_gift(mc), _daily_gift(mc), _offline_earnings(mc)]


def menu_objects():
    """The catalogue stays live while its page is hidden: the store page selects through it."""
    mc = _mc()
    return [mc.obj("Shop", [mc.comp("ShopManager", skins=[n for n, _, _ in CATALOGUE] + [n for n, _, _ in PREMIUM],
                                    ballHolderPrefab="Canvas/Skins Page/Slot Template",
                                    contentTransform="Canvas/Skins Page/List/Content",
                                    columns=COLUMNS, cellSize=list(CELL))]),
            mc.obj("Rewards", [mc.comp("DateController"), mc.comp("MenuRewards")])]


# ---------------------------------------------------------------- the levels
def _coins_added(mc):
    page = "Canvas/Coins Added"
    card = _card(mc, (860, 900), [
        _label(mc, "Desc", "", (0, 300), font=58, color="#EF476F"),
        _label(mc, "Amount", "", (0, 120), size=(700, 150), font=120, color="#FFB400"),
        _label(mc, "Unit", "coins", (0, 10), font=44, bold=False),
        mc.button("Claim 2X", "▶ CLAIM 2X", (0, -150, 0), (560, 160),
                  [mc.call(page, "Claim2XBtnClick", "CoinsAddedPopUp")], color="#FFB400", font=62),
        mc.button("Claim", "CLAIM", (0, -330, 0), (400, 120),
                  [mc.call(page, "ClaimBtnClick", "CoinsAddedPopUp")], color="#06D6A0", font=52),
    ])
    return _page(mc, "Coins Added", mc.comp("CoinsAddedPopUp", PopUp="./Card", ClaimBtn="./Card/Claim",
                                             Claim2XBtn="./Card/Claim 2X", Desc="./Card/Desc",
                                             RewardDesc="./Card/Amount"), card)


def _gift_box(mc):
    page = "Canvas/Gift Box"
    card = _card(mc, (860, 900), [
        _label(mc, "Title", "A GIFT FOR YOU", (0, 300), font=80, color="#EF476F"),
        _label(mc, "Box", "★", (0, 110), size=(300, 220), font=170, color="#FFB400"),
        _label(mc, "Note", "watch a video to open it", (0, -50), font=44, bold=False),
        mc.button("Continue", "▶ OPEN", (0, -200, 0), (520, 160),
                  [mc.call(page, "ContinueBtnClick", "GiftBoxPopUp")], color="#FFB400", font=66),
        mc.button("No Thanks", "NO THANKS", (0, -360, 0), (400, 100),
                  [mc.call(page, "NoThanksBtnClick", "GiftBoxPopUp")], color="#8D99AE", font=44),
    ])
    return _page(mc, "Gift Box", mc.comp("GiftBoxPopUp", PopUp="./Card", ContinueBtn="./Card/Continue",
                                          NoThanksBtn="./Card/No Thanks"), card)


def _watch_to_unlock(mc):
    page = "Canvas/Watch To Unlock"
    previews = [mc.obj(f"Upgrade {item}", [mc.rect((0.5, 0.5), (260, 260)), mc.image("#FFFFFF", raycast=False),
                                           mc.comp("SkinIcon", skin=name)], position=[0, 90, 0])
                for name, _, item in PREMIUM]
    offer = mc.obj("Offer", [mc.rect(stretch=True)], [
        _label(mc, "Title", "NEW SKIN!", (0, 330), font=86, color="#A55EEA"),
        _label(mc, "Note", "watch a video to unlock it", (0, -100), font=44, bold=False),
        mc.button("Watch", "▶ UNLOCK", (0, -230, 0), (520, 150),
                  [mc.call(page, "WatchToUnlockBtnClick", "WatchToUnlockPopUp")], color="#FFB400", font=62),
        mc.obj("No Thanks", [mc.rect((0.5, 0.5), (400, 100)), mc.image("#00000000"),
                             mc.comp("Button", onClick=[mc.call(page, "Close", "WatchToUnlockPopUp")])],
               [mc.obj("Label", [mc.rect(stretch=True), mc.text("no thanks", 42, "#8D99AE", bold=False)])],
               position=[0, -370, 0]),
    ])
    done = mc.obj("Congratulations", [mc.rect(stretch=True)], [
        _label(mc, "Title", "UNLOCKED!", (0, 330), font=86, color="#06D6A0"),
        _label(mc, "Note", "find it with the ball skins", (0, -100), font=44, bold=False),
        mc.button("Continue", "CONTINUE", (0, -260, 0), (480, 150),
                  [mc.call(page, "ContinueBtnClick", "WatchToUnlockPopUp")], color="#06D6A0", font=60),
    ], active=False)
    card = _card(mc, (860, 950), [offer, done] + previews)
    return _page(mc, "Watch To Unlock", mc.comp(
        "WatchToUnlockPopUp", PopUp="./Card", NoThanksBtn="./Card/Offer/No Thanks",
        WatchTounlockPop="./Card/Offer", CongratulationsPop="./Card/Congratulations",
        AllUpgrades=[f"./Card/Upgrade {item}" for _, _, item in PREMIUM],
        UnlockUpgradeIndexs=[item for _, _, item in PREMIUM]), card)


def level_popups():
    """Canvas children of a level: the pop-ups the advertising rules open after a win or a fail."""
    mc = _mc()
    return [_coins_added(mc), _gift_box(mc), _watch_to_unlock(mc)]
