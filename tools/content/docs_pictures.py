#!/usr/bin/env python3
"""Renders the docs' pictures of play: the README's (docs/screenshot.png: lvl 3 mid-dig on the
Dunes theme), the five themes (docs/themes.png: lvl 5 mid-dig and won on each) and four phone
shapes (docs/shapes.png: lvl 5 mid-dig at 1080x1920, 1080x2340, 1440x3200 and 768x1024):

    python3 tools/content/docs_pictures.py [BINARY]    # build/release/digdrop

Each is a headless run of the bot from a fresh data folder; the seed picks the theme.
"""
import os
import shutil
import sys

from art_sheet import ROOT, SCRATCH, montage, run

DOCS = os.path.join(ROOT, "docs")
THEME_SEEDS = [3, 1, 4, 5, 2]  # Dunes, Rose Dusk, Meadow, Lilac Sunset, Gold Night for lvl 3 and 5
SHAPES = ["1080x1920", "1080x2340", "1440x3200", "768x1024"]
DIG, WON = "7", "14.6"  # lvl 5 mid-dig, and its won card


def level(binary, name, scene, seed, seconds, size=None):
    os.makedirs(os.path.join(SCRATCH, "docs"), exist_ok=True)
    out = os.path.join(SCRATCH, "docs", name + ".png")
    args = ["--scene", scene, "--autoplay", "--seconds", seconds, "--seed", str(seed)]
    args += ["--size", size] if size else []
    if not run(binary, name, args, None, out):
        sys.exit(f"docs_pictures: no picture for {name}")
    return out


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/digdrop")
    shutil.copyfile(level(binary, "readme", "lvl 3", THEME_SEEDS[0], "4.5"), os.path.join(DOCS, "screenshot.png"))
    themes = [level(binary, f"theme-{seed}-{moment}", "lvl 5", seed, seconds)
              for moment, seconds in (("dig", DIG), ("won", WON)) for seed in THEME_SEEDS]
    montage(themes, os.path.join(DOCS, "themes.png"), len(THEME_SEEDS), 320, gap=6)
    shapes = [level(binary, f"shape-{size}", "lvl 5", 1, DIG, size) for size in SHAPES]
    montage(shapes, os.path.join(DOCS, "shapes.png"), len(SHAPES), 640)


if __name__ == "__main__":
    main()
