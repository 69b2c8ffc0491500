"""How a level looks on a real phone: the level camera's fit, the top bar, the colours that must
stay readable on every theme. Read by make_content.py.

The top bar is a backed strip anchored to the screen's top edge (the canvas reaches the real
screen edges, see src/platform/ui/rect_transform.h), so counters and spinners never pass under
bare text whatever the phone's shape.
"""

# The level camera: the sand (x = -4.9 .. 4.9) and a sliver of the frame fill the width of every
# portrait screen from 20:9 phones to 3:4 tablets; landscape windows keep a 4:5 view's height.
LEVEL_FOV = 87                  # vertical field at 9:16: 10.7 units across at the sand
LEVEL_MIN_ASPECT = 9 / 16
LEVEL_MAX_ASPECT = 0.8
LEVEL_EYE_SCALE = 3             # a flatter perspective: balls stay round at the screen's edges
VIEW_ABOVE_SAND = 3.6           # world units between the sand's top and the screen's top edge

# Colours that carry text, tested for contrast against what lies behind them
# (tests/gameplay/theme_contrast_test.cpp).
TOP_BAR = "#141A33"
LEVEL_LABEL = "#FFFFFF"
COINS = "#FFD166"
COUNT_PLATE = "#1D3557"
COUNT_TEXT = "#FFFFFF"
LOGO_TEXT = COINS                # the menu title's gold, on the counter's plate
COUNT_MET = "#7CF29C"            # the counter once the goal is met, on the same plate
TOP_BAR_HEIGHT = 200
TOP_BAR_BUTTON = "#2E4A7D"       # the home and restart buttons on it
# The strip along dug edges draws in its own colours (src/terrain/rim_mesh.h: a shade, lit where
# the edge faces up); see-through, so it draws after the opaque world.
SAND_RIM = "#FFFFFFFE"


LABEL_LIGHT = "#FFFFFF"
LABEL_DARK = "#1D3557"
LABEL_MIN_CONTRAST = 4.5         # every label, large ones too


def _rgba(hex_colour):
    h = hex_colour.lstrip("#")
    alpha = int(h[6:8], 16) / 255 if len(h) == 8 else 1.0
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)], alpha


def over(face, backdrop):
    """A translucent face as it shows over an opaque backdrop."""
    (fc, a), (bc, _) = _rgba(face), _rgba(backdrop)
    return "#" + "".join(f"{round(f * a + b * (1 - a)):02X}" for f, b in zip(fc, bc))


def _luminance(hex_colour):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    (r, g, b), _ = _rgba(hex_colour)
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    """The same ratio as dd::ContrastRatio: (lighter + 0.05) / (darker + 0.05)."""
    la, lb = sorted((_luminance(a), _luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


BUTTON_GLOSS = "#FFFFFF1F"        # the gloss the engine lays on a button's upper half (12 %)


def label_on(face, backdrop=None, gloss=False):
    """White on a dark face; dark on a light one (white on green or amber reads at under 2:1).
    A translucent face is judged over its backdrop; with `gloss` also where a button's gloss
    lightens it. No label reading 4.5:1 on it is an error."""
    if backdrop is not None:
        face = over(face, backdrop)
    elif _rgba(face)[1] < 1:
        raise ValueError(f"label_on: translucent face {face} needs its backdrop")
    faces = [face, over(BUTTON_GLOSS, face)] if gloss else [face]
    best = max((LABEL_LIGHT, LABEL_DARK), key=lambda ink: min(contrast(ink, f) for f in faces))
    if min(contrast(best, f) for f in faces) < LABEL_MIN_CONTRAST:
        raise ValueError(f"label_on: no label reads {LABEL_MIN_CONTRAST}:1 on {face}")
    return best


def dark_label(button_obj, colour=LABEL_DARK):
    """A button whose label is dark whatever its face."""
    for child in button_obj["children"]:
        for c in child.get("components", []):
            if c["type"] == "Text":
                c["color"] = colour
    return button_obj


def top_bar(obj, comp, rect, text, button, call):
    """The level's top bar: home and restart on the left, the level in the middle, coins right."""
    def at(anchor, size, pos, pivot=(0.5, 0.5)):
        return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                    pivot=list(pivot), sizeDelta=list(size)), list(pos)

    label_rt, label_pos = at((0.5, 0.5), (520, 110), (0, 0, 0))
    coins_rt, coins_pos = at((1, 0.5), (300, 90), (-116, 0, 0), pivot=(1, 0.5))
    home = button("Home Button", "", (96, 0, 0), (124, 124),
                  [call("Game Manager", "Home", "GameManager")], anchor=(0, 0.5),
                  color=TOP_BAR_BUTTON, font=70, icon="icon_home")
    restart = button("Restart Button", "", (240, 0, 0), (124, 124),
                     [call("Game Manager", "Reload", "GameManager")], anchor=(0, 0.5),
                     color=TOP_BAR_BUTTON, font=76, icon="icon_restart")
    return obj("Top Bar", [
        comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
             sizeDelta=[0, TOP_BAR_HEIGHT]),
        comp("UIImage", color=TOP_BAR, raycastTarget=True),
    ], [
        home, restart,
        obj("Level Label", [label_rt, text("", 62, LEVEL_LABEL), comp("LevelDisplay")],
            position=label_pos),
        obj("Coins", [coins_rt, text("", 52, COINS, align="MiddleRight"), coin_display(comp)],
            position=coins_pos),
        coin_icon(obj, comp, rect, (-72, 0), 68, anchor=(1, 0.5)),
    ])


def coin_icon(obj, comp, rect, pos, side, anchor=(0.5, 0.5)):
    """The coin beside a balance."""
    return obj("Coin Icon", [rect(anchor, (side, side)),
                             comp("UIImage", color="#FFFFFF", sprite="icon_coin", raycastTarget=False)],
               position=[pos[0], pos[1], 0])


def coin_display(comp):
    """The balance: coins gained fly to it and it counts up; coins spent count down."""
    return comp("CoinDisplay", moneyText=".", countTime=0.6, flyCoins=8, coinSize=56, coinColor=COINS)


def rim(obj, comp):
    """The shaded strip along a region's dug edges (src/terrain/rim_mesh.h)."""
    return obj("Rim", [comp("MeshFilter"), comp("MeshRenderer", sharedMaterial="SandRim")])


def result_stars(obj, comp, rect, text):
    """Three stars that light up by the share of balls collected, popping in one after another."""
    stars = [obj(f"Star {i + 1}", [rect((0.5, 0.5), (180, 150)), text("★", 130, "#D5D9E0"),
                                   comp("ScaleTweenAnim", AnimTime=0.45, AnimDelay=0.25 + 0.2 * i)],
                 position=[(i - 1) * 190, 0, 0]) for i in range(3)]
    return obj("Stars", [rect((0.5, 1), (800, 150)),
                         comp("ResultStars", star1="./Star 1", star2="./Star 2", star3="./Star 3")],
               stars, position=[0, -185, 0])


# The banner strip at the screen's bottom edge (the menu and the result, failed, pause and settings
# pages show it): no button of any page may sit in it (tests/cli/level_look_test.cpp).
BANNER_HEIGHT = 170
BANNER_CLEARANCE = 20            # canvas units between the banner's top and the lowest button

# The won card sits low on the screen, just above the banner, compact and over a light dim: the
# camera centres the goal container, and the player should see the balls collected in it.
WIN_DIM = "#0B132B66"
WIN_CARD_HEIGHT = 560
WIN_CARD_POSITION = [0, BANNER_HEIGHT + BANNER_CLEARANCE, 0]
# A lost level looks it: a darker, red-tinted dim and a red title.
FAIL_DIM = "#2A0712C8"
FAIL_TITLE = "#C1121F"


def win_card_rect(comp):
    return comp("RectTransform", anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0],
                sizeDelta=[860, WIN_CARD_HEIGHT])


def camera_fields():
    return {"fieldOfView": LEVEL_FOV, "minAspect": LEVEL_MIN_ASPECT,
            "maxAspect": LEVEL_MAX_ASPECT, "eyeDistanceScale": LEVEL_EYE_SCALE}


def rounded_plate(obj, comp, name, size, position, radius=0.3):
    """A flat plate in the counter's navy with rounded corners, like the interface's panels: two
    crossed quads and a disc in each corner (one colour, unlit, so the overlaps do not show)."""
    w, h = size
    piece = lambda n, mesh, pos, scale, rot=(0, 0, 0): obj(
        n, [comp("MeshFilter", mesh=mesh), comp("MeshRenderer", sharedMaterial="CountPlate")],
        position=list(pos), rotation=list(rot), scale=list(scale))
    d = 2 * radius
    corners = [piece(f"Corner {k + 1}", "cylinder", (sx * (w / 2 - radius), sy * (h / 2 - radius), 0),
                     (d, 0.01, d), (90, 0, 0))
               for k, (sx, sy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    return obj(name, [], [piece("Across", "quad", (0, 0, 0), (w, h - d, 1)),
                          piece("Down", "quad", (0, 0, 0), (w - d, h, 1)), *corners],
               position=list(position))


def goal_count(obj, comp, h):
    """The goal container's counter, "collected/needed", on a plate of its own, readable on every
    background; wide enough for "12/10"."""
    return [
        rounded_plate(obj, comp, "Count Plate", (2.7, 1.05), (0, -h / 2 - 0.7, -0.45)),
        obj("Count", [comp("TextMesh", text="", characterSize=0.85, color=COUNT_TEXT)],
            position=[0, -h / 2 - 0.7, -0.5]),
    ]


def logo(obj, comp, y):
    """The game's name over the sky, on a plate of the counter's navy: the skies range from cream
    to navy, and no single ink reads on all of them."""
    return obj("Logo", [comp("TextMesh", text="DIG DROP", characterSize=0.9, color=LOGO_TEXT)], [
        rounded_plate(obj, comp, "Plate", (5.6, 0.9), (0, 0, 0.05), radius=0.27)],
        tag="Logo", position=[0, y, 0])


def goal_fill(obj, comp, w, h):
    """The container's fill, rising from its floor as the balls arrive: the animator scales the
    pivot's height from 0 to full, and the quad hangs above the pivot."""
    return obj("Fill", [], [
        obj("Quad", [comp("MeshFilter", mesh="quad"), comp("MeshRenderer", sharedMaterial="ContainerFill")],
            position=[0, 0.5, 0])],
        position=[0, -h / 2 + 0.15, 0.45], scale=[w - 0.5, 0, 0.05])


def scenery(obj, comp):
    """The sky with its shapes at two depths, the floor under the sand and the edges between the
    sand, the frame and the air, drawn in code in the theme's palette (src/gameplay/scenery.h)."""
    def layer(name, material, order):
        return obj(name, [comp("MeshFilter"), comp("MeshRenderer", sharedMaterial=material, sortingOrder=order)])
    return obj("Scenery", [comp("Scenery", sky="./Sky", far="./Far", near="./Near", floor="./Floor",
                                edges="./Edges", farFollow=0.85, nearFollow=0.6)], [
        layer("Sky", "Scenery", 0), layer("Far", "SceneryClear", -30), layer("Near", "SceneryClear", -20),
        layer("Floor", "Scenery", 0), layer("Edges", "SceneryClear", 5)])
