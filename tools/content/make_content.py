#!/usr/bin/env python3
"""Writes the game's scenes, prefabs and materials under content/ from the level table below.

    python3 tools/content/make_content.py   # rewrites content/scenes, content/prefabs, content/materials

A level scene saved by the level editor (`digdrop edit`) is left alone: it is that level's source
from then on (scene_kit.editor_saved). Levels are described in levels.py (LEVELS): the regions
stacked from the top, the pockets of balls cut into them, the obstacle sets, the goal container's position. Everything else (camera, panels,
zones, theme) is the same frame for every level. Validate after a change:

    build/release/digdrop --headless --validate-levels
"""
import math
import os

import content_ads
import content_look
import content_retention
import content_shop
import icons
import menu_art
import palette
from levels import LEVELS
from scene_kit import (CAMERA_FOV, ROOT, PANEL_INK, build_list, button, call, comp, depth_of, editor_saved, image, obj,
                       panel,
                       page_backdrop, page_title, rect, text, write)

# ---------------------------------------------------------------- geometry of a level
# A region's sand reaches 2.125 from its centre and the tool's hole 0.7 from the tool: so the
# tool's hole touches a region's sand only while the region is within the digging band (3 each
# way) and is cut. Taller regions leave a shelf of the lower one when the tool moves sideways just
# above a seam. Neighbours share their outer rows of sand: no gap between them.
GRID_W, GRID_H, SCALE = 42, 20, 0.25          # a region: 10.25 x 4.75 world units
REGION_STEP = (GRID_H - 3) * SCALE            # 4.25
HALF_H = (GRID_H - 1) * SCALE / 2
BALL_RADIUS_LOCAL = 1.3                       # balls are scaled 0.1 .. 0.2 at creation

ACTIVE_COLORS = ["#FF5A5F", "#FFB400", "#00C2A8", "#2E86DE", "#A55EEA", "#FF7F50", "#7BED9F"]
INACTIVE_COLOR = "#8C8FA3"

# The themes' four main colours: sand, wall (the frame), sand wall (the cut faces), background;
# the rest of each palette goes into the level's LevelTheme as it stands (palette.py).
palette.check()
THEMES = [(t["sand"], t["wall"], t["sand_wall"], palette.sky(t)) for t in palette.THEMES]


# ---------------------------------------------------------------- shared assets
def materials():
    mats = {
        "Sand": {"color": THEMES[0][0], "lit": False, "grain": 1},
        "Wall": {"color": THEMES[0][1], "lit": True, "grain": 0.7},
        "SandWall": {"color": THEMES[0][2], "lit": True},
        "Background": {"color": THEMES[0][3], "lit": False},
        "Ball": {"color": "#FFFFFF", "lit": True, "shine": 0.55},
        "Obstacle": {"color": "#4A4E69", "lit": True, "shine": 0.45},
        "Spinner": {"color": "#E63946", "lit": True, "shine": 0.4},
        "Container": {"color": "#D2E9F7C0", "lit": True, "shine": 0.6},
        "Glass": {"color": "#FFFFFFFE", "lit": False, "twoSided": True},
        "ContainerFill": {"color": "#52B788", "lit": False},
        "Tool": {"color": "#FFFFFF55", "lit": False},
        "CountPlate": {"color": content_look.COUNT_PLATE, "lit": False},
        "SandRim": {"color": content_look.SAND_RIM, "lit": False, "twoSided": True},
        # Drawn in their vertex colours: the scenery (see-through, so after the opaque world).
        "Scenery": {"color": "#FFFFFF", "lit": False, "twoSided": True},
        "SceneryClear": {"color": "#FFFFFFFE", "lit": False, "twoSided": True},
    }
    for name, m in mats.items():
        write(f"materials/{name}.json", m)


def ball_prefab():
    write("prefabs/Ball.json", {"objects": [obj("Ball", [
        comp("Rigidbody2D", bodyType="Kinematic"),
        comp("CircleCollider2D", radius=BALL_RADIUS_LOCAL, friction=0.15, bounciness=0.35),
        comp("MeshFilter", mesh="Ball"),
        comp("MeshRenderer", sharedMaterial="Ball"),
        comp("Ball", activeColors={"colors": ACTIVE_COLORS}, inactiveColor=INACTIVE_COLOR,
             isPreactive=False),
    ], tag="Ball")]})


def persistent_objects():
    """Objects every scene carries; the first copy of each survives scene changes."""
    return [
        obj("Ball Assets", [comp("BallAssets", meshIndex=0,
                                 meshes=["Ball", "Cone", "Cube", "Diamond", "Donut"])]),
        obj("Sound Manager", [
            comp("SoundManager", sfxSource="./Effects", musicSource="./Music",
                 winSound="win", ballSound="ball", hitSound="hit", failSound="fail",
                 tapSound="tap")],
            [obj("Effects", [comp("AudioSource")]),
             obj("Music", [comp("AudioSource", clip="music", loop=True)])]),
    ]


# ---------------------------------------------------------------- obstacles
# Pieces of obstacle sets and hand-placed traps: a cave carved by a rectangular stamp, with pegs or
# spinners inside it. Positions are relative to what holds them (a set's region, a trap's centre).
def peg(name, x, y, r=0.22):
    """A stud: a ring in the theme's peg colour round a cap in its accent (nothing like a ball)."""
    return obj(name, [comp("CircleCollider2D", radius=0.5, bounciness=0.2),
                      comp("MeshFilter", mesh="donut"), comp("MeshRenderer", sharedMaterial="Obstacle")], [
        obj("Cap", [comp("MeshFilter", mesh="cylinder"), comp("MeshRenderer", sharedMaterial="Spinner")],
            position=[0, 0, -0.02], rotation=[90, 0, 0], scale=[0.62, 0.3, 0.62])],
               position=[x, y, 0], scale=[2 * r, 2 * r, 2 * r])


def hub(x, y):
    """The pin a spinner turns on, in front of its bar."""
    return obj("Hub", [comp("MeshFilter", mesh="cylinder"), comp("MeshRenderer", sharedMaterial="Obstacle")],
               position=[x, y, -0.25], rotation=[90, 0, 0], scale=[0.3, 0.12, 0.3])


def cavity(x, y, w, h, angle=0):
    """A w x h cave (the stamp itself is 1 / 0.7 larger: rectangles cut 0.7 of their size)."""
    return obj("Cavity", [comp("Stamp", cutterType="Rectangle", size=[w / 0.7, h / 0.7])],
               position=[x, y, 0], rotation=[0, 0, angle])


def round_cavity(x, y, r):
    """A round cave of radius r (the circle stamp cuts 0.7 of its radius)."""
    return obj("Round Cavity", [comp("Stamp", radius=r / 0.7)], position=[x, y, 0])


def spinner(x, y, length, speed, physics=True):
    """A bar turning at `speed` degrees per second (positive: anticlockwise). Through the physics
    engine it pushes the balls it meets; through its transform it moves its collider instead."""
    if physics:
        comps = [comp("Rigidbody2D", bodyType="Kinematic"), comp("BoxCollider2D", size=[1, 1]),
                 comp("Rotating", speed=speed)]
    else:
        comps = [comp("BoxCollider2D", size=[1, 1]),
                 comp("Rotateobject", speed=abs(speed),
                      direction="clockwise" if speed < 0 else "anticlockwise")]
    return obj("Spinner", comps + [comp("MeshFilter", mesh="cube"),
                                   comp("MeshRenderer", sharedMaterial="Spinner")],
               position=[x, y, 0], scale=[length, 0.18, 0.4])


def anvil(x, y):
    """A steel anvil hanging in its cave: a wide face, a waist and a foot, each a block the tool
    cannot dig and the balls roll off (a collider and no body), in the theme's obstacle colour
    with its accent along the striking face."""
    def block(name, by, w, h, material="Obstacle"):
        return obj(name, [comp("BoxCollider2D", size=[1, 1]), comp("MeshFilter", mesh="cube"),
                          comp("MeshRenderer", sharedMaterial=material)],
                   position=[0, by, 0], scale=[w, h, 0.4])
    return obj("Anvil", children=[
        block("Face", 0.62, 2.4, 0.3),
        block("Striking Face", 0.79, 2.4, 0.05, "Spinner"),
        block("Waist", 0.27, 0.6, 0.42),
        block("Foot", -0.07, 1.05, 0.26),
    ], position=[x, y, 0])


def slider(x, y, length, reach, period):
    """A bar sliding `reach` either way of where it stands, there and back in `period` seconds,
    pushing the balls it meets through the physics engine."""
    return obj("Slider", [comp("Rigidbody2D", bodyType="Kinematic"), comp("BoxCollider2D", size=[1, 1]),
                          comp("Shuttle", range=reach, period=period),
                          comp("MeshFilter", mesh="cube"), comp("MeshRenderer", sharedMaterial="Spinner")],
               position=[x, y, 0], scale=[length, 0.22, 0.4])


# Obstacle sets, dropped into regions with randomObstacle (one per region, chosen by level number
# and height). Each is a trap to dig round and leaves a lane of sand a tunnel can use: at both
# sides, on one side, or down the middle, so that a level holding any of them stays winnable.
# Each keeps within 1.3 of the region's centre: sand above and below it for a tunnel's walls.
def obstacle_sets():
    sets = {
        # A field of pegs in the middle: lanes down both sides.
        "Set 1 Pegs": [cavity(0, 0, 4.4, 2.2)] + [peg(f"Peg {i}", x, y, 0.18) for i, (x, y) in enumerate(
            [(-1.5, 0.45), (-0.5, 0.45), (0.5, 0.45), (1.5, 0.45), (-1.0, -0.35), (0, -0.35), (1.0, -0.35)])],
        # A pushing spinner in a round chamber on the left: a wide lane on the right.
        "Set 2 Spinner Left": [round_cavity(-2.5, 0, 1.3), spinner(-2.5, 0, 2.3, 90), hub(-2.5, 0)],
        # Two chambers at the sides, one spinner of each kind: a lane down the middle.
        "Set 3 Twin Spinners": [round_cavity(-3.0, 0, 1.1), round_cavity(3.0, 0, 1.1),
                                spinner(-3.0, 0, 1.8, -80, physics=False), spinner(3.0, 0, 1.8, 80),
                                hub(-3.0, 0), hub(3.0, 0)],
        # A hanging anvil with pegs on its arms: lanes down both sides.
        "Set 4 Anvil": [cavity(0, 0.5, 4.6, 0.8), cavity(0, -0.3, 1.4, 1.2),
                        peg("Peg L", -1.75, 0.5, 0.2), peg("Peg R", 1.75, 0.5, 0.2), anvil(0, 0)],
        # A spinner turned by its transform, on the right: a wide lane on the left.
        "Set 5 Spinner Right": [round_cavity(2.5, 0, 1.3), spinner(2.5, 0, 2.3, 70, physics=False),
                                hub(2.5, 0)],
    }
    for name, children in sets.items():
        write(f"prefabs/Prebuilds/{name}.json", {"objects": [obj(name, children=children)]})


# ---------------------------------------------------------------- the menu
def menu_backdrop():
    """The menu's scene (tools/content/menu_art.py): a day sky, clouds and far dunes that sway
    slowly and apart, the near sand with its tunnel and balls at the bottom."""
    def layer(name, sprite, anchor, size, pos, drift=None, pivot=(0.5, 0.5)):
        comps = [rect(anchor, size, pivot=pivot), comp("UIImage", color="#FFFFFF", sprite=sprite, raycastTarget=False)]
        if drift:
            comps.append(comp("Drift", amplitude=list(drift[0]), period=drift[1], phase=drift[2]))
        return obj(name, comps, position=list(pos) + [0])
    return [
        obj("Backdrop", [rect(stretch=True), comp("UIImage", color="#FFFFFF", sprite="menu_sky", raycastTarget=False)]),
        layer("Cloud 1", "menu_cloud", (0.5, 1), (360, 180), (-300, -250), ((70, 6), 34, 0.0)),
        layer("Cloud 2", "menu_cloud", (0.5, 1), (260, 130), (330, -430), ((-55, 4), 27, 0.35)),
        layer("Cloud 3", "menu_cloud", (0.5, 1), (200, 100), (-120, -660), ((45, 3), 41, 0.7)),
        layer("Dunes", "menu_dunes", (0.5, 0), (1300, 700), (0, 610), ((24, 0), 30, 0.2), pivot=(0.5, 0)),
        layer("Sand", "menu_sand", (0.5, 0), (1140, 890), (0, -10), ((8, 0), 45, 0.6), pivot=(0.5, 0)),
    ]


def menu_title():
    """The title artwork: the emblem, and the name on a raised navy plate with a gold face."""
    return [
        obj("Emblem", [rect((0.5, 0.5), (210, 210)),
                       comp("UIImage", color="#FFFFFF", sprite="menu_emblem", raycastTarget=False),
                       comp("Drift", amplitude=[0, 6], period=4.0, phase=0)], position=[0, 800, 0]),
        obj("Title Plate", [rect((0.5, 0.5), (860, 230)), image("#1D3557", 70, raycast=False, shadow=14)],
            position=[0, 630, 0]),
        obj("Title", [rect((0.5, 0.5), (1000, 200)), text("DIG DROP", 150, "#FFD166"),
                      comp("ScaleTweenAnim", AnimTime=0.6)], position=[0, 634, 0]),
        obj("Subtitle Plate", [rect((0.5, 0.5), (700, 80)), image("#0B132BB0", 40, raycast=False)],
            position=[0, 478, 0]),
        obj("Subtitle", [rect((0.5, 0.5), (1000, 90)), text("carve the sand, drop the balls", 44,
                                                           "#FFFFFF", bold=False)],
            position=[0, 478, 0]),
    ]


def with_switch(button_obj, page):
    """A button that opens `page` by itself (a PanelSwitch beside its Button)."""
    button_obj["components"].append(comp("PanelSwitch", target=page))
    return button_obj


def menu_scene():
    canvas = obj("Canvas", [comp("Canvas")], menu_backdrop() + menu_title() + [
        # Title and subtitle go with the centred buttons, so a tall phone shows no gap between them
        # (only the balance stays pinned to the corner).
        obj("Coins Plate", [rect((1, 1), (370, 100), pivot=(1, 1)), image("#0B132BB0", 50, raycast=False)],
            position=[-24, -30, 0]),
        obj("Coins", [rect((1, 1), (250, 90), pivot=(1, 1)), text("", 52, "#FFD166", align="MiddleRight"),
                      content_look.coin_display(comp)], position=[-120, -35, 0]),
        content_look.coin_icon(obj, comp, rect, (-76, -80), 70, anchor=(1, 1)),
        button("Play", "PLAY", (0, 130, 0), (600, 200), [call("Menu", "StartBtnClick", "MainMenu")],
               color="#06D6A0", font=88, pulse=True),
        with_switch(button("Skins", "SKINS", (-160, -100, 0), (300, 140),
                           [call("Canvas/Skins", "Show", "PanelSwitch"), call("Menu", "Btnsound", "MenuPage")],
                           color="#0A6384", font=52), "Canvas/Skins Page"),
        button("Store", "SHAPES", (160, -100, 0), (300, 140),
               [call("Menu", "StoreClicked", "MenuPage")], color="#6A3FB5", font=52),
        sound_switch("Canvas/Sound", (-170, -280), (330, 130), font=28, dot=30),
        sound_switch("Canvas/Music", (170, -280), (330, 130), font=28, dot=30, music=True),
        with_switch(button("Settings", "SETTINGS", (0, -450, 0), (520, 120),
                           [call("Canvas/Settings", "Show", "PanelSwitch")], color="#55637A", font=46,
                           icon="icon_settings"), "Canvas/Settings Page"),
        *content_shop.menu_pages(),
        settings_page(),
        *content_shop.menu_reward_pages(),
    ])
    menu = obj("Menu", [comp("MainMenu"), comp("MenuPage", Btn_store="Canvas/Store",
                                                StorePanel="Canvas/Store Page")])
    camera = obj("Main Camera", [comp("Camera", fieldOfView=CAMERA_FOV, backgroundColor="#2B2D42")],
                 tag="MainCamera", position=[0, 0, -10])
    write("scenes/Loader.json", {"objects": persistent_objects() + [camera, menu, canvas] + content_shop.menu_objects()})


def sound_switch(path, pos, size, font, dot, music=False):
    """The sound effects switch (or, with `music`, the music's): a dot that is green while on, red
    while off, and its label."""
    kind, label, face = ("MusicSettings", "MUSIC ON", "#6A3FB5") if music else ("AudioSettings", "SOUND ON", "#0A6384")
    clicks = [call(path, "MusicClicked", kind)] if music else [call(path, "SoundClicked", kind)]
    fields = {"TxtMusic" if music else "TxtSound": "./Label"}
    icon = size[1] * 0.5
    left = icon / 2 + 18
    return obj("Music" if music else "Sound",
               [rect((0.5, 0.5), size), image(face, int(size[1] * 0.3), shadow=depth_of(size[1])),
                comp("Button", onClick=clicks + [call("Menu", "Btnsound", "MenuPage")]),
                comp(kind, on="./On", off="./Off", **fields)],
               [obj("Icon", [rect((0, 0.5), (icon, icon)),
                             comp("UIImage", color="#FFFFFF", sprite="icon_music" if music else "icon_sound",
                                  raycastTarget=False)], position=[left, 0, 0])] +
               # The state as a badge on the icon's corner.
               [obj(state, [rect((0, 0.5), (dot, dot)), image(colour, dot // 2, raycast=False, shadow=3)],
                    position=[left + icon / 2 - dot / 3, -icon / 2 + dot / 3, 0])
                for state, colour in (("On", "#06D6A0"), ("Off", "#C2214B"))] +
               [obj("Label", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1],
                                   sizeDelta=[-(2 * left + 10), 0]), text(label, font, content_look.label_on(face, gloss=True))],
                    position=[left + 5, 0, 0])],
               position=[pos[0], pos[1], 0])


def settings_page():
    """An opaque page: sound effects on/off, reminders on/off, full screen, the privacy policy,
    resetting the level progress (behind a confirm that says what stays), the version, back."""
    path = "Canvas/Settings Page"
    sound = sound_switch(f"{path}/Sound", (-215, 440), (410, 130), font=44, dot=32)
    music = sound_switch(f"{path}/Music", (215, 440), (410, 130), font=44, dot=32, music=True)
    confirm = obj("Confirm", [rect(stretch=True), image("#0B132BD8")], [
        panel("Card", (880, 580), [
            obj("Desc", [rect((0.5, 0.5), (760, 170)),
                         text("Play starts again from level 1.\nYour coins and skins stay.", 42,
                              PANEL_INK, bold=False)], position=[0, 60, 0]),
            button("Yes", "RESET", (-190, -150, 0), (320, 140), [call(path, "ConfirmReset", "SettingsPage")],
                   color="#C1121F", font=54),
            button("No", "KEEP", (190, -150, 0), (320, 140), [call(path, "CancelReset", "SettingsPage")],
                   color="#0A6384", font=54),
        ], title="RESET PROGRESS?", kind="fail", components=[comp("ScaleTweenAnim", AnimTime=0.3)]),
    ], active=False)
    row = lambda name, label, y, method, colour="#0A6384": button(
        name, label, (0, y, 0), (840, 130), [call(path, method, "SettingsPage")], color=colour, font=50)
    return obj("Settings Page", [rect(stretch=True), page_backdrop(),
                                 comp("SettingsPage", RemindersLabel=f"{path}/Reminders/Label",
                                      confirm="./Confirm")], [
        *page_title("SETTINGS", -300),
        sound, music,
        # One column as wide as the two switches, a step of 175 apart, so no lip touches the next.
        row("Reminders", "REMINDERS OFF", 265, "RemindersClicked"),
        row("Full Screen", "FULL SCREEN", 90, "FullScreenClicked"),
        row("Privacy", "PRIVACY POLICY", -85, "PrivacyClicked"),
        row("Reset", "RESET PROGRESS", -260, "ResetClicked", "#C1121F"),
        obj("Version", [rect((0.5, 0.5), (900, 80)), text("Dig Drop · version 1.0", 40, "#A8DADC", bold=False)],
            position=[0, -420, 0]),
        button("Back", "BACK", (0, -650, 0), (420, 130),
               [call(path, "BackClicked", "SettingsPage")], color="#C2214B"),
        confirm,
    ], active=False)


# ---------------------------------------------------------------- a level
def pocket_balls(cx, cy, count, spacing=0.3):
    """Ball positions packed in rows from the bottom of a round pocket, touching each other."""
    out = []
    per_row = max(2, int(math.ceil(math.sqrt(count * 1.3))))
    row = 0
    while len(out) < count:
        n = min(per_row, count - len(out))
        y = cy - (per_row - 1) * spacing * 0.45 + row * spacing * 0.87
        x0 = cx - (n - 1) * spacing / 2 + (spacing / 4 if row % 2 else 0)
        out += [(x0 + i * spacing, y) for i in range(n)]
        row += 1
    return out


def pocket_radius(count, spacing=0.3):
    per_row = max(2, int(math.ceil(math.sqrt(count * 1.3))))
    return (per_row * spacing / 2 + 0.35) / 0.7  # the stamp cuts a hole of 0.7 x its radius


# The level's sides: solid from top to bottom whatever is dug, their inner face just inside the
# sand's edge (4.9) so no ball fits between sand and wall.
SIDE_INNER, SIDE_WIDTH = 4.85, 0.8


def side_wall(name, side, height):
    return obj(name, [comp("MeshFilter", mesh="cube"), comp("MeshRenderer", sharedMaterial="Wall"),
                      comp("BoxCollider2D", size=[1, 1], friction=0.2)],
               position=[side * (SIDE_INNER + SIDE_WIDTH / 2), 0, 0.3], scale=[SIDE_WIDTH, height, 1.2])


def level_scene(number, level):
    regions_n = level["regions"]
    region_y = [-i * REGION_STEP for i in range(regions_n)]
    sand_bottom = region_y[-1] - HALF_H + SCALE
    goal_x = level.get("goal_x", 0.0)
    goal_y = sand_bottom - 2.6

    objects = persistent_objects()
    objects.append(obj("Main Camera", [
        comp("Camera", backgroundColor=THEMES[0][3], **content_look.camera_fields()),
        comp("CameraController", smooth=0.5, offset=-2.5, levelHalfWidth=SIDE_INNER + SIDE_WIDTH),
        comp("ViewTop", topY=region_y[0] + HALF_H + content_look.VIEW_ABOVE_SAND)],
        tag="MainCamera", position=[0, -3.6, -10]))
    objects.append(obj("Game Manager", [comp("GameManager", level=number)]))
    # Stalled play: the hint and the restart button's pulse follow its bool "Stuck".
    objects.append(obj("Play Watch", [comp("PlayWatch", stuckHintAfter=8, failDelay=2, stuckAnim="."),
                                      comp("Animator", rules=[
        {"parameter": "Stuck", "kind": "bool", "action": "activate", "target": "Canvas/Stuck Hint"},
        {"parameter": "Stuck", "kind": "bool", "action": "activate",
         "target": "Canvas/Top Bar/Restart Button/Pulse"}])]))

    # Regions, each with its own stamps (the pockets and any tunnels of the layout).
    stamps_by_region = [[] for _ in range(regions_n)]
    ball_objects = []
    for p_index, pocket in enumerate(level["pockets"]):
        r, px, py = pocket["region"], pocket["x"], pocket["y"]
        world_y = region_y[r] + py
        count = pocket["balls"]
        active = count if pocket.get("active") == "all" else pocket.get("active", 0)
        radius = pocket.get("radius", pocket_radius(count))
        stamps_by_region[r].append(obj(f"Pocket {p_index + 1}", [comp("Stamp", radius=radius)],
                                       position=[px, py, 0]))
        for b, (bx, by) in enumerate(pocket_balls(px, world_y, count)):
            ball = {"prefab": "Ball", "name": f"Ball {p_index + 1}.{b + 1}", "position": [bx, by, 0]}
            if active > b:
                ball["overrides"] = {"Ball.isPreactive": True}
            ball_objects.append(ball)
    for t in level.get("tunnels", []):
        r = t["region"]
        stamps_by_region[r].append(obj("Tunnel", [comp("Stamp", cutterType="Rectangle",
                                                       size=[t["w"] / 0.7, t["h"] / 0.7])],
                                       position=[t["x"], t["y"], 0], rotation=[0, 0, t.get("angle", 0)]))
    # Traps placed by hand: a cave (round or rectangular) in a region with a spinner or pegs
    # inside, to dig round.
    trap_objects = []
    for k, t in enumerate(level.get("traps", [])):
        r = t["region"]
        cave = round_cavity(t["x"], t["y"], t["r"]) if "r" in t else cavity(t["x"], t["y"], t["w"], t["h"])
        cave["name"] = f"Trap {k + 1} Cave"
        stamps_by_region[r].append(cave)
        inside = []
        if "spinner" in t:
            s = t["spinner"]
            inside.append(spinner(0, 0, s["length"], s["speed"], s.get("physics", True)))
            inside.append(hub(0, 0))
        if "slider" in t:
            s = t["slider"]
            inside.append(slider(0, 0, s["length"], s["range"], s["period"]))
        inside += [peg(f"Peg {i + 1}", px, py, pr) for i, (px, py, pr) in enumerate(t.get("pegs", []))]
        trap_objects.append(obj(f"Trap {k + 1}", children=inside,
                                position=[t["x"], region_y[r] + t["y"], 0]))
    for i in range(regions_n):
        random_obstacle = i in level.get("obstacles", [])
        objects.append(obj(f"Region {i + 1}", [
            comp("RegionGenerator", scale=SCALE, width=GRID_W, height=GRID_H,
                 randomObstacle=random_obstacle, meshGenerator="."),
            comp("MeshGenerator", walls="./Walls", wallCollider="./Walls", wallHeight=0.6,
                 rim="./Rim", rimWidth=0.3,
                 rimHalfHeight=REGION_STEP / 2),
            comp("MeshFilter"), comp("MeshRenderer", sharedMaterial="Sand"),
        ], [obj("Walls", [comp("MeshFilter"), comp("MeshRenderer", sharedMaterial="SandWall"),
                          comp("PolygonCollider2D", friction=0.2)]),
          content_look.rim(obj, comp)] + stamps_by_region[i],
            position=[0, region_y[i], 0]))
    objects += trap_objects

    top = region_y[0] + HALF_H
    level_height = top - (goal_y - 14)
    objects.append(obj("Environment", children=[
        obj("Backdrop", [comp("MeshFilter", mesh="quad"), comp("MeshRenderer", sharedMaterial="Background")],
            position=[0, 0, 4], scale=[40, level_height / (regions_n + 1) + 4, 1]),
        side_wall("Frame Left", -1, level_height / (regions_n + 1)),
        side_wall("Frame Right", 1, level_height / (regions_n + 1)),
    ], position=[0, (top + goal_y - 14) / 2, 0]))
    objects.append(content_look.scenery(obj, comp))
    objects.append(obj("Ball Look", [comp("BallLook", marks="./Marks", ballRadius=BALL_RADIUS_LOCAL)], [
        obj("Marks", [comp("MeshFilter"), comp("MeshRenderer", sharedMaterial="SceneryClear", sortingOrder=1)])]))
    objects.append(obj("Level Manager", [comp("LevelManager", enviroment="Environment")]))
    # The disc the tool carves, shown while the finger is down; close to the sand so that
    # perspective keeps it the size of the hole.
    objects.append(obj("Cutter", [comp("Cutter", radius=1.0), comp("ToolRing", ring="./Ring"),
                                  comp("AudioSource"), comp("DigSound", source=".", digSound="dig"),
                                  comp("DigCrumbs", mesh="Crumbs", maxCrumbs=24)], [
        obj("Ring", [comp("MeshFilter", mesh="sphere"), comp("MeshRenderer", sharedMaterial="Tool")],
            scale=[1.4, 1.4, 0.05], position=[0, 0, -0.05], active=False)], position=[0, 30, 0]))
    objects.append(obj("Crumbs", [comp("MeshFilter"), comp("MeshRenderer", sharedMaterial="SceneryClear", sortingOrder=6)]))
    objects.append(content_look.logo(obj, comp, top + 0.8))
    objects.append(obj("Theme", [comp("LevelTheme",
        sandColors=[t[0] for t in THEMES], wallColors=[t[1] for t in THEMES],
        sandWallColors=[t[2] for t in THEMES], bgColors=[t[3] for t in THEMES],
        palettes=[palette.record(t) for t in palette.THEMES],
        sand="Sand", wall="Wall", sandWall="SandWall", bg="Background",
        peg="Obstacle", spinner="Spinner", fill="ContainerFill")]))

    # The goal container: three sides, a trigger that counts, a destroyer at the bottom.
    w, h = level.get("goal_w", 3.6), 2.2
    def side(name, x, y, sx, sy):
        return obj(name, [comp("BoxCollider2D", size=[1, 1], friction=0.3),
                          comp("MeshFilter", mesh="cube"), comp("MeshRenderer", sharedMaterial="Container")],
                   position=[x, y, 0], scale=[sx, sy, 0.8])
    objects.append(obj("Goal", [
        comp("BoxCollider2D", isTrigger=True, size=[w - 0.4, h - 0.3], offset=[0, 0.1]),
        comp("Finish", waitTimer=2, boxAnim="./Box", textMesh="./Count", confetti="./Confetti",
             metColor=content_look.COUNT_MET),
        comp("Animator", rules=[{"parameter": "CompleteLevel", "kind": "float", "action": "scaleTo",
                                 "target": "./Box/Fill", "value": [w - 0.5, h - 0.4, 0.05]}]),
    ], [
        obj("Box", [comp("GoalCup", glass="./Glass", glow="./Glow", glowTime=1.1),
                    comp("Animator", rules=[
            {"parameter": "Ball In", "kind": "trigger", "action": "punchScale", "value": 0.08, "time": 0.2},
            {"parameter": "Closed", "kind": "trigger", "action": "activate", "target": "./Lid"}])], [
            side("Left", -w / 2, 0, 0.25, h), side("Right", w / 2, 0, 0.25, h),
            side("Bottom", 0, -h / 2, w + 0.25, 0.25),
            obj("Lid", [comp("MeshFilter", mesh="cube"), comp("MeshRenderer", sharedMaterial="ContainerFill")],
                position=[0, h / 2 + 0.1, 0], scale=[w + 0.25, 0.2, 0.8], active=False),
            content_look.goal_fill(obj, comp, w, h),
            obj("Glass", [comp("MeshFilter"), comp("MeshRenderer", sharedMaterial="Glass", sortingOrder=2)]),
            obj("Glow", [comp("MeshFilter"), comp("MeshRenderer", sharedMaterial="Glass", sortingOrder=-5)],
                active=False),
        ]),
        *content_look.goal_count(obj, comp, h),
        # Below the failure zone, so it absorbs nothing: the collected balls stay in the container.
        obj("Destroyer", [comp("BoxCollider2D", isTrigger=True, size=[w - 0.6, 0.5]), comp("Destroyer")],
            position=[0, -8, 0]),
        obj("Confetti", [comp("ParticleSystem", burstCount=160, duration=3, speed=9, size=0.16, overlay=True)],
            position=[0, h / 2, -0.5]),
    ], position=[goal_x, goal_y, 0]))
    objects.append(obj("Fail Zone", [comp("BoxCollider2D", isTrigger=True, size=[60, 2]),
                                     comp("FailCollider")], position=[0, goal_y - 5, 0]))
    objects += ball_objects
    objects.append(level_canvas(number, goal="Goal", goal_w=w, hint=level.get("hint")))
    objects.append(obj("UI Manager", [comp("UIManager",
        gameOverAnim="Canvas/Result Panel", collectedPointsText="Canvas/Result Panel/Won/Card/Coins",
        levelCompletdText="Canvas/Result Panel/Won/Card/Title", LfPanel="Canvas/Level Failed")]))
    write(f"scenes/lvl {number}.json", {"objects": objects})


def goal_pointer(goal, goal_w):
    """An arrow at the screen's bottom edge under the goal container while it is out of view,
    stepping aside from the balls the player digs to."""
    return obj("Goal Pointer", [rect(stretch=True), comp("GoalPointer", goal=goal, arrow="./Arrow",
                                                         edgeGap=95, clearance=1.6,
                                                         exitHalfWidth=goal_w / 2, exitHeight=2.5)], [
        obj("Arrow", [rect((0.5, 0), (140, 130), pivot=(0.5, 0.5)), image("#1D3557E0", 55, raycast=False),
                      comp("LoopScaleTweenAnim", _xx=1.12, _yy=1.12, _time=0.5)],
            [obj("Glyph", [rect(stretch=True), text("↓", 96, "#FFD166")], position=[0, -4, 0])],
            position=[0, 95, 0], active=False)])


def level_hint(line, key):
    """The lesson of the first level that needs it: gone at the first touch, and for good."""
    # Over the logo, under the top bar: off the sand the first screen shows.
    return obj("Level Hint", [rect((0.5, 1), (1020, 120)), image("#1D3557", 60, raycast=False),
                              comp("LevelHint", key=key),
                              comp("LoopScaleTweenAnim", _xx=1.03, _yy=1.03, _time=0.7)],
               [obj("Label", [rect(stretch=True), text(line, 46, "#FFFFFF")])],
               position=[0, -268, 0])


def stuck_hint():
    """Shown while the balls stay stuck (PlayWatch): dig them free or start again."""
    return obj("Stuck Hint", [rect((0.5, 1), (900, 130)), image("#1D3557E0", 65, raycast=False),
                              comp("LoopScaleTweenAnim", _xx=1.04, _yy=1.04, _time=0.7)],
               [obj("Label", [rect(stretch=True), text("Balls stuck! Dig or tap \u21bb", 52, "#FFFFFF")])],
               position=[0, -300, 0], active=False)


def with_restart_pulse(top_bar):
    """A glow that swells round the restart button while the balls are stuck, under its glyph."""
    restart = next(c for c in top_bar["children"] if c["name"] == "Restart Button")
    restart["children"].insert(0, obj("Pulse", [
        rect(stretch=True), image("#FFD16670", 37, raycast=False),
        comp("LoopScaleTweenAnim", _xx=1.3, _yy=1.3, _time=0.5)], active=False))
    return top_bar


def level_canvas(number, goal, goal_w, hint=None):
    dim = "#0B132BB0"
    won = obj("Won", [rect(stretch=True), image(content_look.WIN_DIM)], [
        panel("Card", (860, content_look.WIN_CARD_HEIGHT), [
            content_look.result_stars(obj, comp, rect, text),
            obj("Coins", [rect((0.5, 0.5), (800, 110)), text("", 80, "#06A77D"), comp("CountUpText")],
                position=[0, -20, 0]),
            button("Next", "NEXT", (0, -165, 0), (480, 150), [call("UI Manager", "Next", "UIManager")],
                   color="#06D6A0", font=72, pulse=True),
        ], title="", kind="win", title_font=56, rect_comp=content_look.win_card_rect(comp),
            components=[comp("ScaleTweenAnim", AnimTime=0.5)], position=content_look.WIN_CARD_POSITION),
    ], active=False)
    lost = obj("Lost", [rect(stretch=True), image(dim)], [
        obj("Title", [rect((0.5, 0.5), (800, 160)), text("Level lost", 80)])], active=False)
    failed = obj("Level Failed", [rect(stretch=True), image(content_look.FAIL_DIM),
                                  comp("LevelFailPage", titleText="./Card/Title", countText="./Card/Count")], [
        panel("Card", (860, 900), [
            obj("Count", [rect((0.5, 1), (760, 90)), text("", 40, PANEL_INK)], position=[0, -190, 0]),
            content_look.dark_label(button("Skip", "SKIP LEVEL ▶", (0, 90, 0), (560, 150),
                   [call("Canvas/Level Failed", "SkipClicked", "LevelFailPage")], color="#FFB400", font=56)),
            button("Restart", "RETRY", (0, -100, 0), (560, 150),
                   [call("Game Manager", "Reload", "GameManager")], color="#06D6A0", font=64),
            button("Home", "HOME", (0, -280, 0), (560, 120),
                   [call("Game Manager", "Home", "GameManager")], color="#0A6384", font=52),
        ], title="Too many balls lost!", kind="fail", title_font=54,
            components=[comp("ScaleTweenAnim", AnimTime=0.5)]),
    ], active=False)
    return obj("Canvas", [comp("Canvas")], [
        obj("Player Input", [rect(stretch=True), comp("EventTrigger"), image("#00000000")],
            tag="Player Input"),
        goal_pointer(goal, goal_w),
    ] + ([level_hint(*hint)] if hint else []) + [
        with_restart_pulse(content_look.top_bar(obj, comp, rect, text, button, call)),
        stuck_hint(),
        obj("Result Panel", [rect(stretch=True), comp("Animator", rules=[
            {"parameter": "Win", "kind": "bool", "action": "activate", "target": "./Won"},
            {"parameter": "Lose", "kind": "bool", "action": "activate", "target": "./Lost"}])],
            [won, lost]),
        failed,
        *content_shop.level_popups(),
    ])


def main():
    materials()
    ball_prefab()
    obstacle_sets()
    content_shop.write_assets()
    icons.write_icons(os.path.join(ROOT, "sprites"))
    menu_art.write_menu_art(os.path.join(ROOT, "sprites"))
    menu_scene()
    for i, level in enumerate(LEVELS):
        if editor_saved(f"lvl {i + 1}"):
            print(f"lvl {i + 1}: saved by the level editor, left as it is")
            continue
        level_scene(i + 1, level)
    names = ["Launch", "Loader"] + [f"lvl {i + 1}" for i in range(len(LEVELS))]
    write("scenes/build.json", {"scenes": build_list(names)})
    content_ads.write_content()
    content_retention.add_retention_content()


if __name__ == "__main__":
    main()
