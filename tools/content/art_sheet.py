#!/usr/bin/env python3
"""Renders every screen of the game (the menu, its pages, each pop-up, a level mid-dig and won on
two themes) as docs/art/<shot>-<tag>.png, and all of them side by side in docs/art/sheet-<tag>.png:

    python3 tools/content/art_sheet.py [BINARY] [TAG] [SHOT..] [--content=DIR]
                                              # build/release/digdrop, "after", all, content/

Each shot is a headless run from a fresh data folder with a script that reaches the moment.
"""
import json
import os
import shutil
import subprocess
import sys

from png import read_png, write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "docs", "art")
SCRATCH = os.path.join(ROOT, "out", "art")

# Reaches the menu of a first launch with its welcome gift claimed.
MENU = """ads nofill
wait 8
press CLAIM
wait 2.5
"""

# The pocket of lvl 3 opened and the balls on their way, the bot digging.
SEED_A, SEED_B = 1, 4  # two seeds whose levels draw different themes

SHOTS = [
    ("menu", ["--seconds", "12"], MENU),
    ("welcome-gift", ["--seconds", "9"], "ads nofill\nwait 8\n"),
    ("skins", ["--seconds", "14"], MENU + "press SKINS\nwait 1\n"),
    ("shapes", ["--seconds", "14"], MENU + "press SHAPES\nwait 1\n"),
    ("settings", ["--seconds", "14"], MENU + "press SETTINGS\nwait 1\n"),
    ("settings-reset-confirm", ["--seconds", "16"],
     MENU + "press SETTINGS\nwait 1\npress RESET PROGRESS\nwait 1\n"),
    ("daily-gift", ["--seconds", "10"], [MENU, "clock +25\nads nofill\nwait 8\n"]),
    ("offline-earnings", ["--seconds", "10"], [MENU, "clock +2\nads nofill\nwait 8\n"]),
    ("exit-dialog", ["--seconds", "14"], MENU + "back\nwait 1\n"),
    ("rate", ["--seconds", "14"], MENU + "press RATE ★\nwait 1\n"),
    # lvl 3 dug by hand after the bot's first two levels, its gift box opened through a video.
    ("coins-added", ["--seconds", "60"], [2, "ads watch\nwait 10\npress CLAIM\nwait 2\npress PLAY\nwait 2\n"
                                            "drag 250,560 740,990 2\nwait 1\ndrag 740,990 470,1720 2.5\nwait 1\n"
                                            "drag 730,610 690,1000 1.5\nwait 14\npress Continue\nwait 8\n"]),
    ("level-hint", ["--scene", "lvl 1", "--seconds", "2"], None),
]
WORLD_SEEDS = {"dunes": 3, "night": 2}  # the seeds drawing the Dunes and Gold Night themes for lvl 3
LEVEL_SHOTS = [
    *[(f"world-{moment}-{theme}", ["--scene", "lvl 3", "--autoplay", "--seconds", seconds, "--seed", str(seed)])
      for theme, seed in WORLD_SEEDS.items() for moment, seconds in (("dig", "4.5"), ("won", "11"))],
    ("lvl3-dig-a", ["--scene", "lvl 3", "--autoplay", "--seconds", "4.5", "--seed", str(SEED_A)]),
    ("lvl3-won-a", ["--scene", "lvl 3", "--autoplay", "--seconds", "11", "--seed", str(SEED_A)]),
    ("lvl5-dig-b", ["--scene", "lvl 5", "--autoplay", "--seconds", "7", "--seed", str(SEED_B)]),
    ("lvl5-won-b", ["--scene", "lvl 5", "--autoplay", "--seconds", "14.6", "--seed", str(SEED_B)]),
]

# The pop-ups the advertising rules open after given levels, reached by the bot playing from a
# fresh install: (shot, levels to play, ads, pop-up, its opening to picture). The bot closes each
# in a second or two, so the shot is taken a moment after it opened (found by bisection on the
# run's length, the report's count of openings rising with it).
POPUP_SHOTS = [
    ("watch-to-unlock", 3, "fill", "WatchToUnlockPopUp", 1),
    ("gift-box", 4, "nofill", "GiftBoxPopUp", 1),  # nofill: an interstitial covers it otherwise
    ("share", 11, "nofill", "SharePage", 1),
]
POPUP_SETTLE = 0.8  # seconds after the opening: the card has slid in

# The pop-ups no short script reaches (a lost level; the share and reward pop-ups the advertising
# rules open after given levels, and a gift box's coins): pictured by a copy of the content with
# the page switched on in its scene file, and what the game fills in when it opens the page
# (`edits`: a path under the page to the text it shows, or to False for a part it hides).
PAGE_SHOTS = [
    ("level-failed", "lvl 2", "Canvas/Level Failed", {}),
]

COLUMNS, SHRINK, GAP = 5, 2, 8


def child(node, path):
    for name in path.split("/"):
        node = next(c for c in node.get("children", []) if c.get("name") == name)
    return node


def content_with_page(content, scene, path, into, edits):
    """A copy of `content` in `into` whose `scene` shows the object at `path` (through the prefab
    an instance names, where the path starts in one), with `edits` made under it."""
    shutil.rmtree(into, ignore_errors=True)
    shutil.copytree(content, into)
    names = path.split("/")
    file = os.path.join(into, "scenes", scene + ".json")
    with open(file) as f:
        data = json.load(f)
    objects = data["objects"]
    root = next(o for o in objects if (o.get("name") or o.get("prefab")) == names[0])
    if "prefab" in root:
        file = os.path.join(into, "prefabs", root["prefab"] + ".json")
        with open(file) as f:
            data = json.load(f)
        root = data["objects"][0]
    node = child(root, "/".join(names[1:])) if len(names) > 1 else root
    node["active"] = True
    for under, edit in edits.items():
        part = child(node, under)
        if edit is False:
            part["active"] = False
        else:
            next(c for c in part["components"] if c["type"] == "Text")["text"] = edit
    with open(file, "w") as f:
        json.dump(data, f, indent=1)


def run(binary, name, args, scripts, out):
    """Plays `scripts` one run after another on one data folder (a list: the runs before the
    pictured one set the stored state up; a number there has the bot play that many levels), the
    last run with `args` and the screenshot."""
    data = os.path.join(SCRATCH, name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if not isinstance(scripts, list):
        scripts = [scripts]
    for k, script in enumerate(scripts):
        last = k == len(scripts) - 1
        cmd = [binary, "--headless", "--data-dir", data]
        content = args[args.index("--content"):args.index("--content") + 2] if "--content" in args else []
        if isinstance(script, int):  # the bot plays the first levels, to start from the next
            cmd += ["--autoplay", "--levels", str(script), "--ads", "nofill"] + content
            script = None
        else:
            cmd += (["--screenshot", out] + args) if last else ["--seconds", "12"] + content
        if "--seed" not in args:
            cmd += ["--seed", str(SEED_A)]
        if script is not None:
            path = os.path.join(data, f"script{k}.txt")
            with open(path, "w") as f:
                f.write(script)
            cmd += ["--script", path]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if not os.path.exists(out):
        print(f"{name}: no picture ({done.returncode}): {done.stderr.strip()[-300:]}")
        return False
    return True


def popup_shot(binary, name, levels, ads, popup, nth, out, content):
    """Pictures the `nth` opening of `popup` in a bot's run of `levels` levels."""
    data = os.path.join(SCRATCH, name)

    def opened(seconds, picture=None):
        shutil.rmtree(data, ignore_errors=True)
        cmd = [binary, "--headless", "--seed", str(SEED_A), "--autoplay", "--levels", str(levels), "--report",
               "--ads", ads, "--data-dir", data, "--seconds", f"{seconds:.3f}"]
        cmd += ["--content", content] if content else []
        cmd += ["--screenshot", picture] if picture else []
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return done.stdout.count(f"popup {popup} open")

    lo, hi = 0.0, 400.0
    if opened(hi) < nth:
        print(f"{name}: {popup} never opened")
        return False
    while hi - lo > 0.05:
        mid = (lo + hi) / 2
        lo, hi = (lo, mid) if opened(mid) >= nth else (mid, hi)
    opened(hi + POPUP_SETTLE, out)
    return os.path.exists(out)


def shrink(shot, w, h):
    """`shot` (width, height, rgba) averaged down to w x h: the rows of each band summed, then each
    cell of the band."""
    sw, sh, rgba = shot
    stride = sw * 4
    xs = [(x * sw // w, max(x * sw // w + 1, (x + 1) * sw // w)) for x in range(w)]
    out = bytearray()
    for y in range(h):
        y0, y1 = y * sh // h, max(y * sh // h + 1, (y + 1) * sh // h)
        band = list(map(sum, zip(*(rgba[r * stride:(r + 1) * stride] for r in range(y0, y1)))))
        for x0, x1 in xs:
            n = (y1 - y0) * (x1 - x0)
            out += bytes(round(sum(band[x0 * 4 + c:x1 * 4:4]) / n) for c in range(4))
    return out


def montage(paths, out, columns, height, gap=GAP):
    """The shots at `paths` side by side, `columns` a row, each scaled to `height` pixels high (its
    own width kept in proportion), on the sheet's dark ground."""
    shots = [read_png(p) for p in paths]
    cells = []
    for sw, sh, rgba in shots:
        w = round(sw * height / sh)
        cells.append((w, rgba if (w, height) == (sw, sh) else shrink((sw, sh, rgba), w, height)))
    rows = [cells[k:k + columns] for k in range(0, len(cells), columns)]
    sheet_w = max(sum(w + gap for w, _ in row) for row in rows) + gap
    sheet_h = len(rows) * (height + gap) + gap
    pixels = bytearray(b"\x20\x22\x2e\xff" * (sheet_w * sheet_h))
    for r, row in enumerate(rows):
        ox, oy = gap, gap + r * (height + gap)
        for w, rgba in row:
            for y in range(height):
                dst = ((oy + y) * sheet_w + ox) * 4
                pixels[dst:dst + w * 4] = rgba[y * w * 4:(y + 1) * w * 4]
            ox += w + gap
    write_png(out, sheet_w, sheet_h, pixels)


def sheet(paths, out):
    montage(paths, out, COLUMNS, read_png(paths[0])[1] // SHRINK)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/digdrop")
    tag = sys.argv[2] if len(sys.argv) > 2 else "after"
    only = set(a for a in sys.argv[3:] if not a.startswith("--content="))
    # The content the binary plays (the befores: main's, checked out beside it).
    content = next((a.split("=", 1)[1] for a in sys.argv[3:] if a.startswith("--content=")),
                   os.path.join(ROOT, "content"))
    made = []
    shots = SHOTS + [(n, a, None) for n, a in LEVEL_SHOTS]
    for name, scene, path, edits in PAGE_SHOTS:
        if only and name not in only:
            continue
        copy = os.path.join(SCRATCH, "content-" + name)
        content_with_page(content, scene, path, copy, edits)
        shots.append((name, ["--content", copy, "--scene", scene, "--seconds", "1.5"], None))
    for name, args, script in shots:
        if only and name not in only:
            continue
        if "--content" not in args and content != os.path.join(ROOT, "content"):
            args = args + ["--content", content]
        out = os.path.join(OUT, f"{name}-{tag}.png")
        if run(binary, name, args, script, out):
            made.append(out)
    for name, levels, ads, popup, nth in POPUP_SHOTS:
        out = os.path.join(OUT, f"{name}-{tag}.png")
        if (not only or name in only) and popup_shot(binary, name, levels, ads, popup, nth, out,
                                                       content if content != os.path.join(ROOT, "content") else None):
            made.append(out)
    if made and not only:
        sheet(made, os.path.join(OUT, f"sheet-{tag}.png"))


if __name__ == "__main__":
    main()
