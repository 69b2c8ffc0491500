"""Rate, share and exit dialogs, the menu ad, cross-promotion, the social panel, full screen and the
reminder series: their scene objects, settings and pictures.

Called by make_content.py after the scenes are written: every scene gets its own overlay canvas
(exit dialog, rate and share pop-ups), the reminder handler and the full-screen toggle; the menu
also gets the menu ad there, and the rate button, the social panel and the cross-promotion image
in its own canvas. The
overlays and the reminder texts are prefabs (content/prefabs) that the scenes instantiate. Writes
content/settings/promotion.json and the pictures under content/sprites/ (drawn here, no download).
"""
import glob
import json
import os

import content_ads
import content_look
import scene_kit as kit
from png import write_png

# Above the scene's own canvas (0), below full-screen ad creatives.
OVERLAY_ORDER = 40
DIM = "#0B132BC0"

REMINDERS = [
    "Your sand is getting restless. Come dig a new tunnel!",
    "The balls are waiting in their pockets. Set them free!",
    "A fresh level is ready to drop. Grab your shovel!",
    "Three days without digging? The goal box misses you.",
    "Dig, drop, win: a few minutes is all it takes.",
    "Your coins are piling up. Treat your balls to a new skin!",
    "The sand has settled. Time to carve it up again!",
    "Can you fill the box with every single ball this time?",
    "New tunnels, new traps, same happy thud in the goal box.",
    "Spinners are turning and pegs are waiting. Dig around them!",
    "Your highest level is still unbeaten. Show it who digs best!",
    "A quick dig before bed? The balls would love that.",
    "It's been a while! Your sand kingdom needs its digger.",
    "Still there? One swipe is all it takes to start the flow.",
]

# The games the ad settings record links to: the pictures are theirs, the menu ad's the first's.
OTHER_GAMES = content_ads.OTHER_GAMES
MENU_AD_GAME = OTHER_GAMES[0]
SOCIAL_REWARD = 50


# ---------------------------------------------------------------- pictures
# A 5 x 7 pixel font for the titles on the pictures.
GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "R": "11110 10001 10001 11110 10100 10010 10001", "S": "01111 10000 10000 01110 00001 00001 11110",
    "T": "11111 00100 00100 00100 00100 00100 00100", "U": "10001 10001 10001 10001 10001 10001 01110",
    "W": "10001 10001 10001 10101 10101 11011 10001", "Y": "10001 10001 01010 00100 00100 00100 00100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "!": "00100 00100 00100 00100 00100 00000 00100",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}


def hex_rgba(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)) + ((int(h[6:8], 16),) if len(h) == 8 else (255,))


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def put(self, x, y, c):
        """Blends colour `c` (r, g, b, a) over the pixel; the picture itself stays opaque."""
        i = (y * self.w + x) * 4
        a = c[3] / 255
        for k in range(3):
            self.px[i + k] = round(c[k] * a + self.px[i + k] * (1 - a))
        self.px[i + 3] = 255

    def fill(self, x0, y0, x1, y1, color):
        c = hex_rgba(color)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def gradient(self, top, bottom):
        a, b = hex_rgba(top), hex_rgba(bottom)
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = bytes(round(a[i] + (b[i] - a[i]) * t) for i in range(4))
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = c * self.w

    def disc(self, cx, cy, r, color):
        c = hex_rgba(color)
        for y in range(max(0, cy - r), min(self.h, cy + r + 1)):
            for x in range(max(0, cx - r), min(self.w, cx + r + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def title(self, s, cy, cell, color):
        """`s` centred on row `cy` in blocks of `cell` pixels; a dark shadow under it."""
        width = len(s) * 6 * cell - cell
        x = (self.w - width) // 2
        for dx, dy, col in ((cell // 2, cell // 2, "#00000060"), (0, 0, color)):
            for i, ch in enumerate(s):
                rows = GLYPHS[ch].split()
                for gy, row in enumerate(rows):
                    for gx, bit in enumerate(row):
                        if bit == "1":
                            px = x + i * 6 * cell + gx * cell + dx
                            py = cy - 7 * cell // 2 + gy * cell + dy
                            self.fill(px, py, px + cell, py + cell, col)

    def save(self, path):
        write_png(os.path.join(kit.ROOT, path), self.w, self.h, self.px)


def game_picture(name, colors, w, h, cell):
    """A poster of another game: its colours, a few of its pieces and its name."""
    p = Picture(w, h)
    p.gradient(colors[0], colors[1])
    for k in range(5):  # pieces falling down the lower half
        p.disc(w * (k + 1) // 6, h * (11 + (k * 3) % 5) // 20, max(6, w // 14), "#FFFFFFB0")
    p.fill(0, h - h // 6, w, h, "#00000050")
    words = name.split()
    for i, word in enumerate(words):
        p.title(word, h // 4 + i * 10 * cell, cell, "#FFFFFF")
    return p


def pictures():
    for i, (name, _, colors) in enumerate(OTHER_GAMES):
        game_picture(name, colors, 240, 240, 4).save(f"sprites/promo_{i}.png")
    name, _, colors = MENU_AD_GAME
    p = game_picture(name, colors, 360, 540, 6)
    p.title("PLAY NOW!", 540 - 45, 4, "#FFFFFF")
    p.save("sprites/menu_ad.png")


# ---------------------------------------------------------------- settings
def promotion_settings():
    # Only the pictures: the switches and links are the advertising manager's and its record's.
    kit.write("settings/promotion.json", {
        "MenuAdTexture": "menu_ad",
        "ExitAdTexture": "menu_ad",
        "MgImgList": [f"promo_{i}" for i in range(len(OTHER_GAMES))],
    })


# ---------------------------------------------------------------- scene objects
def card_text(s, pos, size=(800, 120), font=56, color="#1D3557", bold=True, name="Text"):
    return kit.obj(name, [kit.rect((0.5, 0.5), size), kit.text(s, font, color, bold)], position=list(pos))


def popup(name, component, card_children, card_size=(880, 900), extra=(), title=None, kind="info",
          close=None):
    """A full-screen pop-up: a dim backdrop that takes the presses and a card that slides in."""
    return kit.obj(name, [kit.rect(stretch=True), kit.image(DIM), component], [
        kit.panel("PopUp", card_size, card_children, title=title, kind=kind, close=close),
    ] + list(extra))


def close_button(target, component, pos):
    return kit.button("Close", "✕", pos, (110, 110), [kit.call(target, "Close", component)],
                     color="#C2214B", font=56)


WAITING_FACE = "#E6DCCB"  # a button not yet to be pressed, a shade under the card's face


def rate_page(canvas):
    path = f"{canvas}/Rate Page"
    stars = []
    for n in range(1, 6):
        x = (n - 3) * 150
        stars.append(kit.obj(f"Star {n}", [
            kit.rect((0.5, 0.5), (140, 140)), kit.image("#00000000"),
            kit.comp("Button", onClick=[kit.call(path, "StarClick", "RatePage", arg=n)])], [
            kit.obj("Empty", [kit.rect(stretch=True), kit.text("☆", 120, "#FFB400", bold=False)]),
            kit.obj("Fill", [kit.rect(stretch=True), kit.text("★", 120, "#FFB400", bold=False)]),
        ], position=[x, 40, 0]))
    card = [
        card_text("Tap a star to rate the game", (0, 200), font=46, bold=False, name="Desc"),
        kit.obj("Stars", children=stars),
        # Where the rate button comes once a star is pressed: a muted face, so the card does not
        # stand half empty meanwhile.
        kit.obj("Waiting", [kit.rect((0.5, 0.5), (460, 150)), kit.image(WAITING_FACE, 45, raycast=False)],
                [kit.obj("Label", [kit.rect(stretch=True), kit.text("RATE", 64, content_look.label_on(WAITING_FACE))])],
                position=[0, -190, 0]),
        kit.button("Rate", "RATE", (0, -190, 0), (460, 150), [kit.call(path, "RateClick", "RatePage")],
                  color="#06D6A0", font=64),
        kit.button("Thank You", "THANKS!", (0, -190, 0), (460, 150),
                  [kit.call(path, "ThankYouClick", "RatePage")], color="#0A6384", font=60),
    ]
    fields = dict(PopUp="./PopUp", FillStars=[f"./PopUp/Stars/Star {n}/Fill" for n in range(1, 6)],
                  RateBtn="./PopUp/Rate", ThankYouBtn="./PopUp/Thank You", Desc="./PopUp/Desc")
    return popup("Rate Page", kit.comp("RatePage", **fields), card, card_size=(880, 740), title="ENJOYING IT?",
                 close=[kit.call(path, "Close", "RatePage")])


def share_page(canvas):
    path = f"{canvas}/Share Page"
    card = [
        card_text("Show your friends\nhow deep you dig", (0, 210), (760, 120), font=44, bold=False, name="Desc"),
        kit.obj("Badge", [kit.rect((0.5, 0.5), (190, 190)), kit.image("#0A6384", 95, raycast=False, shadow=8)],
                [kit.obj("Icon", [kit.rect((0.5, 0.5), (130, 130)),
                                  kit.comp("UIImage", color="#FFFFFF", sprite="icon_share", raycastTarget=False)],
                         position=[-4, 0, 0])], position=[0, 10, 0]),
        kit.button("Share", "SHARE", (0, -210, 0), (460, 150), [kit.call(path, "ShareClick", "SharePage")],
                  color="#06D6A0", font=64, pulse=True),
    ]
    return popup("Share Page", kit.comp("SharePage", PopUp="./PopUp", CloseBtn="./PopUp/Close",
                                       Desc="./PopUp/Desc"), card, card_size=(880, 800), title="SHARE THE FUN",
                 close=[kit.call(path, "Close", "SharePage")])


def exit_variant(name, path, picture=None, card_size=(880, 540)):
    card = [kit.button("Yes", "YES", (-200, -card_size[1] // 2 + 130, 0), (320, 140),
                      [kit.call(path, "YesClick", "ExitPopUp")], color="#C2214B", font=60),
            kit.button("No", "NO", (200, -card_size[1] // 2 + 130, 0), (320, 140),
                      [kit.call(path, "NoClick", "ExitPopUp")], color="#06D6A0", font=60)]
    if picture:
        card.append(kit.obj("Ad", [kit.rect((0.5, 0.5), picture), kit.comp("RawImage"),
                                  kit.comp("Button", onClick=[kit.call(path, "ExitAdClick", "ExitPopUp")])]))
    else:
        card.append(card_text("The sand will wait for you.", (0, 60), font=46, bold=False))
    return kit.obj(name, [kit.rect(stretch=True), kit.image(DIM)],
                  [kit.panel("PopUp", card_size, card, title="LEAVING SO SOON?", kind="plain")],
                  active=False)


def thanks_card(path):
    """Where the game cannot quit (a browser page), yes on the exit dialog ends here."""
    card = [card_text("Thanks for playing", (0, 50), font=62),
            kit.button("Play Again", "PLAY AGAIN", (0, -140, 0), (480, 140),
                       [kit.call(path, "PlayAgainClick", "ExitPopUp")], color="#06D6A0", font=56)]
    return kit.obj("Thanks", [kit.rect(stretch=True), kit.image(DIM)],
                   [kit.panel("PopUp", (760, 520), card, title="SEE YOU SOON", kind="plain")],
                   active=False)


def exit_popup(canvas):
    path = f"{canvas}/Exit"
    return kit.obj("Exit", [kit.rect(stretch=True), kit.comp(
        "ExitPopUp", PopUp_NoAd="./PopUp_NoAd", PopUp_Ad_Portrait="./PopUp_Ad_Portrait",
        PopUp_Ad_Landscape="./PopUp_Ad_Landscape", ExitAdImg_P="./PopUp_Ad_Portrait/PopUp/Ad",
        ExitAdImg_L="./PopUp_Ad_Landscape/PopUp/Ad", ThanksCard="./Thanks")], [
        exit_variant("PopUp_NoAd", path),
        exit_variant("PopUp_Ad_Portrait", path, (600, 800), (880, 1300)),
        exit_variant("PopUp_Ad_Landscape", path, (800, 450), (1000, 900)),
        thanks_card(path),
    ])


def menu_ad_page(canvas):
    path = f"{canvas}/Menu Ad Page"
    return kit.obj("Menu Ad Page", [kit.rect(stretch=True), kit.image(DIM), kit.comp(
        "MenuAdPage", MenuAdImg="./Picture", CloseBtn="./Close")], [
        kit.obj("Picture", [kit.rect((0.5, 0.5), (720, 1080)), kit.comp("RawImage"),
                           kit.comp("Button", onClick=[kit.call(path, "MenuAdClick", "MenuAdPage")])],
               position=[0, 40, 0]),
        card_text("AD", (-330, 610), (100, 60), font=40, color="#FFFFFF"),
        close_button(path, "MenuAdPage", (360, 560, 0)),  # on the picture's corner, clear of the toast
    ])


def social_panel(canvas):
    path = f"{canvas}/Social Panel"
    networks = [("Facebook", "FB", "LIKE US", "#3B5998", "FacebookBtnClick"),
                ("YouTube", "Youtube", "SUBSCRIBE", "#C4161C", "YoutubeBtnClick"),
                ("Twitter", "Twitter", "FOLLOW US", "#0A5F8F", "TwitterBtnClick"),
                ("Instagram", "Instagram", "FOLLOW US", "#A82C72", "InstagramBtnClick")]
    buttons = []
    for name, _, label, color, method in networks:
        buttons.append(kit.obj(name, [kit.rect((0.5, 0.5), (320, 120)), kit.image(color, 36, shadow=kit.depth_of(120)),
                                     kit.comp("Button", onClick=[kit.call(path, method, "SocialBtnsController")])], [
            kit.obj("Label", [kit.rect((0.5, 0.5), (300, 60)), kit.text(label, 38)], position=[0, 25, 0]),
            kit.obj("Coins", [kit.rect((0.5, 0.5), (300, 50)), kit.text("", 36, "#FFFFFF", bold=False)],
                    position=[0, -30, 0]),
        ]))
    fields = {f"{n}Btn": f"./{b}" for n, b in
              (("Facebook", "Facebook"), ("Youtube", "YouTube"), ("Twitter", "Twitter"), ("Instagram", "Instagram"))}
    for (name, key, *_rest) in networks:
        fields[f"{key}CoinsTxt"] = f"./{name}/Coins"
        fields[f"{key}RewardCoins"] = SOCIAL_REWARD
    return kit.obj("Social Panel", [kit.rect((0.5, 0.5), (320, 120)), kit.comp("SocialBtnsController", **fields)],
                  buttons, position=[0, ROW_Y, 0])


ROW_Y = -640  # the menu's row under its settings button, clear of a bottom banner


def menu_extras(canvas):
    """The menu's row under its buttons: rate, the social button, the cross-promotion image."""
    # The handler binds the press itself, unless the game is rated already.
    rate = kit.obj("Rate Button", [kit.rect((0.5, 0.5), (300, 120)), kit.image("#FFB400", 36, shadow=kit.depth_of(120)),
                                  kit.comp("Button"), kit.comp("RateBtnHandler")],
                  [kit.obj("Label", [kit.rect(stretch=True), kit.text("RATE ★", 46, content_look.label_on("#FFB400"))])],
                  position=[-340, ROW_Y, 0])
    promo = kit.obj("More Games", [
        kit.rect((0.5, 0.5), (170, 170)), kit.image("#FFFFFF", 24),
        kit.comp("Button", onClick=[kit.call(f"{canvas}/More Games", "MGBtnClick", "OtherGameController")]),
        kit.comp("OtherGameController", OtherGameImage=".")], [
        kit.obj("Label", [kit.rect((0.5, 0), (170, 34), pivot=(0.5, 0)), kit.image("#00000080", raycast=False),
                         kit.text("MORE GAMES", 21, "#FFD166")], position=[0, 0, 0])],
        position=[360, ROW_Y, 0])
    return [rate, social_panel(canvas), promo]


def overlay(menu):
    name = "Retention Canvas"
    children = [rate_page(name), share_page(name)]
    if menu:
        children.append(menu_ad_page(name))
    children.append(exit_popup(name))
    return kit.obj(name, [kit.comp("Canvas", sortingOrder=OVERLAY_ORDER)], children)


def services():
    return [{"prefab": "Reminders"}, kit.obj("Full Screen", [kit.comp("FullScreenController")])]


def add_menu_row(scene):
    """The row goes into the menu's own canvas right after its settings button, so the menu's
    pages and reward pop-ups, which come later, cover it."""
    canvas = next(o for o in scene["objects"] if o.get("name") == "Canvas")
    children = canvas.setdefault("children", [])
    names = [c.get("name") for c in children]
    at = names.index("Settings") + 1 if "Settings" in names else len(children)
    children[at:at] = menu_extras("Canvas")


OVERLAYS = {False: "Retention Overlay", True: "Menu Retention Overlay"}  # prefab by menu or not


def add_to_scenes():
    for menu, prefab in OVERLAYS.items():
        kit.write(f"prefabs/{prefab}.json", {"objects": [overlay(menu)]})
    kit.write("prefabs/Reminders.json", {"objects": [
        kit.obj("Reminders", [kit.comp("NotificationHandler", Allnotificaiontexts=REMINDERS)])]})
    for path in sorted(glob.glob(os.path.join(kit.ROOT, "scenes", "*.json"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if name == "build" or kit.editor_saved(name):
            continue
        with open(path) as f:
            scene = json.load(f)
        if any(o.get("name") == "Retention Canvas" for o in scene["objects"]):
            continue
        menu = os.path.basename(path) == "Loader.json"
        if menu:
            add_menu_row(scene)
        scene["objects"] += services() + [{"prefab": OVERLAYS[menu], "name": "Retention Canvas"}]
        kit.write(os.path.relpath(path, kit.ROOT), scene)


def add_retention_content():
    pictures()
    promotion_settings()
    add_to_scenes()
