"""The skin shop and the reward pop-ups: skin records, button pictures, the menu's skins and store
pages with the timed and welcome rewards, and the pop-ups of the level scenes.

make_content.py calls write_assets() once and puts menu_pages(), menu_objects() and level_popups()
into its scenes.
"""
import os

import content_look
import scene_kit as kit
from png import write_png

# Catalogue skins in display order: (name, mesh, price). Ball is unlocked from the start. The
# starting balance buys the first three; each one after takes days of play (docs/levels.md).
CATALOGUE = [
    ("Ball", "Ball", 0),
    ("Cone", "Cone", 8000),
    ("Cube", "Cube", 12000),
    ("Diamond", "Diamond", 16000),
    ("Donut", "Donut", 20000),
    ("Cylinder", "Cylinder", 25000),
    ("Capsule", "Capsule", 30000),
    ("Pyramid", "Pyramid", 40000),
]
# Premium skins a watched video unlocks (the watch-to-unlock items): (name, mesh, item number).
PREMIUM = [("Star", "Star", 1), ("Gear", "Gear", 2)]
SHAPES = ["Ball", "Cone", "Cube", "Diamond", "Donut"]  # the store page's five, in order

COLUMNS, CELL = 4, (240, 300)


# ---------------------------------------------------------------- assets
def _button_picture(path, face):
    """The store's button faces as pictures in the one button style (the engine draws the others
    from their shadow): a rounded face on a darker lip, the gloss on its upper half."""
    w, h, r, lip = 192, 84, 26, 7
    lip_colour = [round(c * 0.62) for c in face]
    gloss_top, gloss_bottom, gloss_inset = h * 0.08, h * 0.44, w * 0.05

    def inside(x, y, top, bottom, left=0.0, right=w, radius=r):
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return max(0.0, min(1.0, radius - ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 + 0.5))

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        body = inside(px, py, 0, h - lip)
        under = inside(px, py, lip, h)
        if body > 0:
            g = 0.12 * inside(px, py, gloss_top, gloss_bottom, gloss_inset, w - gloss_inset,
                              (gloss_bottom - gloss_top) / 2)
            c = [round(f * (1 - g) + 255 * g) for f in face]
            c = [round(a * body + b * (1 - body)) for a, b in zip(c, lip_colour)]
            return c + [round(255 * max(body, under))]
        return lip_colour + [round(255 * under)]

    write_png(path, w, h, b"".join(bytes(pixel(x, y)) for y in range(h) for x in range(w)))


def write_assets():
    for name, mesh, price in CATALOGUE:
        record = {"mesh": mesh, "isPreunklocked": price == 0}
        if price:
            record["price"] = price
        kit.write(f"skins/{name}.json", record)
    for name, mesh, item in PREMIUM:
        kit.write(f"skins/{name}.json", {"mesh": mesh, "upgradeItem": item})
    _button_picture(os.path.join(kit.ROOT, "sprites", "Button Red.png"), (0xC2, 0x21, 0x4B))
    _button_picture(os.path.join(kit.ROOT, "sprites", "Button Green.png"), (0x08, 0x66, 0x4B))


# ---------------------------------------------------------------- shared pieces
def _card(size, children, title=None, kind="gift", close=None):
    return kit.panel("Card", size, children, title=title, kind=kind, close=close)


def _label(name, s, pos, size=(800, 120), font=56, color="#1D3557", bold=True):
    return kit.obj(name, [kit.rect((0.5, 0.5), size), kit.text(s, font, color, bold)], position=list(pos))


def _page(name, component, card, active=True):
    """A full-screen dimmed page that blocks presses to what lies under it."""
    return kit.obj(name, [kit.rect(stretch=True), kit.image("#0B132BC8"), component], [card], active=active)


def _sparkle(pos):
    return kit.obj("Coin Effect", [kit.rect((0.5, 0.5), (700, 140)), kit.text("+ ✦ ✦ ✦ +", 90, "#FFB400"),
                                  kit.comp("ScaleTweenAnim", AnimTime=0.4)], position=list(pos), active=False)


# ---------------------------------------------------------------- the menu
def _slot_template():
    return kit.obj("Slot Template", [
        kit.rect((0.5, 0.5), (CELL[0] - 20, CELL[1] - 20)), kit.image("#FFFFFF26", 36),
        kit.comp("Button", onClick=[kit.call(".", "HandlePressButton", "BallHolder")]),
        kit.comp("BallHolder", unlocked="./Unlocked", locked="./Locked", selected="./Selected",
                icon="./Icon", priceText="./Locked/Price"),
    ], [
        kit.obj("Icon", [kit.rect((0.5, 0.5), (170, 170)), kit.image("#FFFFFF", raycast=False)],
               position=[0, 30, 0]),
        kit.obj("Unlocked", [kit.rect((0.5, 0.5), (200, 50)), kit.text("OWNED", 34, "#7CF29C")],
               position=[0, -100, 0]),
        # Locked: the cell dimmed, a padlock badge on the corner the owned skin's tick takes, so
        # nothing is written over the skin itself.
        kit.obj("Locked", [kit.rect(stretch=True), kit.image("#0B132B80", 36, raycast=False)], [
            kit.obj("Lock", [kit.rect((1, 1), (64, 64)), kit.image("#0B132B", 32, raycast=False)],
                   [kit.obj("Glyph", [kit.rect((0.5, 0.5), (48, 48)),
                                      kit.comp("UIImage", color="#FFD166", sprite="icon_lock", raycastTarget=False)])],
                   position=[-16, -16, 0]),
            kit.obj("Price", [kit.rect((0.5, 0.5), (200, 60)), kit.text("", 40, "#FFD166")],
                   position=[0, -100, 0]),
        ]),
        kit.obj("Selected", [kit.rect((1, 1), (64, 64)), kit.image("#06D6A0", 32, raycast=False)],
               [kit.obj("Tick", [kit.rect(stretch=True), kit.text("✓", 44)])], position=[-16, -16, 0]),
    ], active=False)


def _skins_page():
    rows = (len(CATALOGUE) + len(PREMIUM) + COLUMNS - 1) // COLUMNS
    top = (rows - 1) * CELL[1] / 2 + 60
    return kit.obj("Skins Page", [kit.rect(stretch=True), kit.page_backdrop(), kit.comp("SettingsPage")], [
        *kit.page_title("BALL SKINS", -260),
        kit.obj("Coins", [kit.rect((0.5, 1), (600, 90)), kit.text("", 56, "#FFD166"),
                         content_look.coin_display(kit.comp)], position=[0, -380, 0]),
        kit.obj("List", [kit.rect((0.5, 0.5), (COLUMNS * CELL[0], rows * CELL[1]))],
               [kit.obj("Content", [kit.rect((0.5, 0.5), (10, 10))], position=[0, top, 0])]),
        _slot_template(),
        kit.button("Back", "BACK", (0, -720, 0), (420, 130),
                  [kit.call("Canvas/Skins Page", "BackClicked", "SettingsPage")], color="#C2214B"),
    ], active=False)


def _store_page():
    rows = []
    for i, shape in enumerate(SHAPES):
        y = 430 - i * 225
        rows.append(kit.obj(f"{shape} Row", [kit.rect((0.5, 0.5), (900, 200)), kit.image("#FFFFFF1A", 40, raycast=False)], [
            kit.obj("Icon", [kit.rect((0.5, 0.5), (170, 170)), kit.image("#FFFFFF", raycast=False),
                            kit.comp("SkinIcon", skin=shape)], position=[-340, 0, 0]),
            kit.obj("Name", [kit.rect((0.5, 0.5), (300, 100)), kit.text(shape.upper(), 48, align="MiddleLeft")],
                   position=[-70, 0, 0]),
            kit.obj(shape, [kit.rect((0.5, 0.5), (330, 140)), kit.comp("UIImage", color="#FFFFFF", sprite="Button Green"),
                           kit.comp("Button", onClick=[kit.call("Canvas/Store Page", "Btn_Clicked", "StorePage", shape)])],
                   [kit.obj("Label", [kit.rect(stretch=True), kit.text("SELECT", 50)])], position=[260, 0, 0]),
        ], position=[0, y, 0]))
    page = kit.comp("StorePage", Ball_Data="Ball", Cone_Data="Cone", Cube_Data="Cube", Diamond_Data="Diamond",
                   Donut_Data="Donut", buttons=[f"Canvas/Store Page/{s} Row/{s}" for s in SHAPES],
                   Spr_Red="Button Red", Spr_Grn="Button Green", Btn_close="Canvas/Store Page/Close")
    return kit.obj("Store Page", [kit.rect(stretch=True), kit.page_backdrop(), page], [
        *kit.page_title("SHAPES", -260),
        kit.obj("Note", [kit.rect((0.5, 1), (900, 80)), kit.text("watch a video to unlock a shape", 40, "#EDF2F4", bold=False)],
               position=[0, -370, 0]),
        *rows,
        kit.button("Close", "BACK", (0, -720, 0), (420, 130), [kit.call("Canvas/Store Page", "CloseClicked", "StorePage")],
                  color="#C2214B"),
    ], active=False)


def _welcome_gift():
    card = _card((860, 820), [
        kit.obj("Gift", [kit.rect((0.5, 0.5), (200, 200)),
                         kit.comp("UIImage", color="#FFFFFF", sprite="icon_coin", raycastTarget=False)],
                position=[0, 150, 0]),
        _label("Desc", "A bag of coins to start digging", (0, -20), font=46, bold=False),
        kit.button("Claim", "CLAIM", (0, -230, 0), (480, 160),
                  [kit.call("Canvas/Welcome Gift", "claimBtnClick", "WelcomeGiftPage")], color="#06D6A0", font=70),
    ], title="WELCOME!")
    return _page("Welcome Gift", kit.comp("WelcomeGiftPage", PopUp="./Card", ClaimBtn="./Card/Claim",
                                              Desc="./Card/Desc"), card)


def _timed_reward_card(page, cls, title, kind, note, double_method, close=None):
    """The card of a timed reward: the amount, a doubled claim through a video and a plain claim."""
    return _card((860, 1000), [
        _label("Note", note, (0, 290), font=40, bold=False),
        kit.obj("Coin", [kit.rect((0.5, 0.5), (120, 120)),
                         kit.comp("UIImage", color="#FFFFFF", sprite="icon_coin", raycastTarget=False)],
                position=[-250, 110, 0]),
        _label("Amount", "", (30, 110), size=(560, 150), font=120, color=kit.PANEL_INK),
        _label("Unit", "coins", (0, 0), font=44, bold=False),
        _sparkle((0, 110)),
        kit.button("Claim Double", "▶ CLAIM 2X", (0, -170, 0), (560, 160),
                  [kit.call(page, double_method, cls)], color="#FFB400", font=62),
        kit.button("Claim", "CLAIM", (0, -360, 0), (400, 120),
                  [kit.call(page, "ClaimBtnClick", cls)], color="#06D6A0", font=52),
    ], title=title, kind=kind, close=close)


def _daily_gift():
    page = "Canvas/Daily Gift"
    card = _timed_reward_card(page, "DailyGiftPage", "DAILY GIFT", "gift", "come back every day for more",
                              "ClaimVideoBtnClick", close=[kit.call(page, "Close", "DailyGiftPage")])
    return _page("Daily Gift", kit.comp("DailyGiftPage", PopUp="./Card", ClaimDouble="./Card/Claim Double",
                                            Claim="./Card/Claim", CloseBtn="./Card/Close",
                                            RewardValueTxt="./Card/Amount", CoinEffect="./Card/Coin Effect"), card)


def _offline_earnings():
    page = "Canvas/Offline Earnings"
    card = _timed_reward_card(page, "OfflineEarningsPage", "WELCOME BACK", "info",
                              "coins dug while you were away", "Claim_DoubleClick")
    return _page("Offline Earnings", kit.comp("OfflineEarningsPage", PopUp="./Card",
                                                  ClaimDouble="./Card/Claim Double", Claim="./Card/Claim",
                                                  CoinsTxt="./Card/Amount",
                                                  CoinsBlastEffect="./Card/Coin Effect"), card)


def menu_pages():
    """Canvas children of the menu: the skins page (the catalogue) and the store page."""
    return [_skins_page(), _store_page()]


def menu_reward_pages():
    """The last canvas children of the menu, above everything: the welcome and timed rewards."""
    return [_welcome_gift(), _daily_gift(), _offline_earnings()]


def menu_objects():
    """The catalogue stays live while its page is hidden: the store page selects through it."""
    return [kit.obj("Shop", [kit.comp("ShopManager", skins=[n for n, _, _ in CATALOGUE] + [n for n, _, _ in PREMIUM],
                                    ballHolderPrefab="Canvas/Skins Page/Slot Template",
                                    contentTransform="Canvas/Skins Page/List/Content",
                                    columns=COLUMNS, cellSize=list(CELL))]),
            kit.obj("Rewards", [kit.comp("DateController"), kit.comp("MenuRewards")])]


# ---------------------------------------------------------------- the levels
def _coins_added():
    page = "Canvas/Coins Added"
    card = _card((860, 900), [
        _label("Desc", "", (0, 270), font=58, color="#C2214B"),
        kit.obj("Coin", [kit.rect((0.5, 0.5), (120, 120)),
                         kit.comp("UIImage", color="#FFFFFF", sprite="icon_coin", raycastTarget=False)],
                position=[-250, 120, 0]),
        _label("Amount", "", (30, 120), size=(560, 150), font=120, color=kit.PANEL_INK),
        _label("Unit", "coins", (0, 10), font=44, bold=False),
        kit.button("Claim 2X", "▶ CLAIM 2X", (0, -150, 0), (560, 160),
                  [kit.call(page, "Claim2XBtnClick", "CoinsAddedPopUp")], color="#FFB400", font=62),
        kit.button("Claim", "CLAIM", (0, -330, 0), (400, 120),
                  [kit.call(page, "ClaimBtnClick", "CoinsAddedPopUp")], color="#06D6A0", font=52),
    ], title="COINS!")
    return _page("Coins Added", kit.comp("CoinsAddedPopUp", PopUp="./Card", ClaimBtn="./Card/Claim",
                                             Claim2XBtn="./Card/Claim 2X", Desc="./Card/Desc",
                                             RewardDesc="./Card/Amount"), card)


def _gift_box():
    page = "Canvas/Gift Box"
    card = _card((860, 900), [
        kit.obj("Box", [kit.rect((0.5, 0.5), (260, 260)),
                        kit.comp("UIImage", color="#FFFFFF", sprite="icon_gift", raycastTarget=False)],
                position=[0, 130, 0]),
        _label("Note", "watch a video to open it", (0, -50), font=44, bold=False),
        kit.button("Continue", "▶ OPEN", (0, -200, 0), (520, 160),
                  [kit.call(page, "ContinueBtnClick", "GiftBoxPopUp")], color="#FFB400", font=66),
        kit.button("No Thanks", "NO THANKS", (0, -360, 0), (400, 100),
                  [kit.call(page, "NoThanksBtnClick", "GiftBoxPopUp")], color="#55637A", font=44),
    ], title="A GIFT FOR YOU")
    return _page("Gift Box", kit.comp("GiftBoxPopUp", PopUp="./Card", ContinueBtn="./Card/Continue",
                                          NoThanksBtn="./Card/No Thanks"), card)


def _watch_to_unlock():
    page = "Canvas/Watch To Unlock"
    previews = [kit.obj(f"Upgrade {item}", [kit.rect((0.5, 0.5), (260, 260)), kit.image("#FFFFFF", raycast=False),
                                           kit.comp("SkinIcon", skin=name)], position=[0, 90, 0])
                for name, _, item in PREMIUM]
    offer = kit.obj("Offer", [kit.rect(stretch=True)], [
        _label("Title", "NEW SKIN!", (0, 290), font=76, color="#6A3FB5"),
        _label("Note", "watch a video to unlock it", (0, -100), font=44, bold=False),
        kit.button("Watch", "▶ UNLOCK", (0, -230, 0), (520, 150),
                  [kit.call(page, "WatchToUnlockBtnClick", "WatchToUnlockPopUp")], color="#FFB400", font=62),
        kit.obj("No Thanks", [kit.rect((0.5, 0.5), (400, 100)), kit.image("#00000000"),
                             kit.comp("Button", onClick=[kit.call(page, "Close", "WatchToUnlockPopUp")])],
               [kit.obj("Label", [kit.rect(stretch=True), kit.text("no thanks", 42, "#55637A", bold=False)])],
               position=[0, -370, 0]),
    ])
    done = kit.obj("Congratulations", [kit.rect(stretch=True)], [
        _label("Title", "UNLOCKED!", (0, 290), font=76, color="#0B7A5A"),
        _label("Note", "find it with the ball skins", (0, -100), font=44, bold=False),
        kit.button("Continue", "CONTINUE", (0, -260, 0), (480, 150),
                  [kit.call(page, "ContinueBtnClick", "WatchToUnlockPopUp")], color="#06D6A0", font=60),
    ], active=False)
    card = _card((860, 950), [offer, done] + previews, title="JUST FOR YOU", kind="shop")
    return _page("Watch To Unlock", kit.comp(
        "WatchToUnlockPopUp", PopUp="./Card", NoThanksBtn="./Card/Offer/No Thanks",
        WatchTounlockPop="./Card/Offer", CongratulationsPop="./Card/Congratulations",
        AllUpgrades=[f"./Card/Upgrade {item}" for _, _, item in PREMIUM],
        UnlockUpgradeIndexs=[item for _, _, item in PREMIUM]), card)


def level_popups():
    """Canvas children of a level: the pop-ups the advertising rules open after a win or a fail."""
    return [_coins_added(), _gift_box(), _watch_to_unlock()]
