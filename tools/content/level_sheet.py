#!/usr/bin/env python3
"""Renders every level's first screen and puts them side by side in one picture, in rows:

    python3 tools/content/level_sheet.py [BINARY] [OUT]   # build/release/digdrop, docs/levels.png
"""
import os
import subprocess
import sys
import tempfile

from png import read_png, write_png

COLUMNS, SHRINK, GAP = 6, 2, 8


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/release/digdrop"
    out = sys.argv[2] if len(sys.argv) > 2 else "docs/levels.png"
    shots = []
    with tempfile.TemporaryDirectory() as tmp:
        for n in range(1, 12):
            path = os.path.join(tmp, f"lvl{n}.png")
            subprocess.run([binary, "--scene", f"lvl {n}", "--seconds", "1", "--screenshot", path],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shots.append(read_png(path))
    w, h = shots[0][0] // SHRINK, shots[0][1] // SHRINK
    rows = (len(shots) + COLUMNS - 1) // COLUMNS
    sheet_w, sheet_h = COLUMNS * (w + GAP) + GAP, rows * (h + GAP) + GAP
    sheet = bytearray(b"\x20\x22\x2e\xff" * (sheet_w * sheet_h))
    for k, (sw, _, rgba) in enumerate(shots):
        ox, oy = GAP + (k % COLUMNS) * (w + GAP), GAP + (k // COLUMNS) * (h + GAP)
        for y in range(h):
            row = (oy + y) * sheet_w
            for x in range(w):
                src = ((y * SHRINK) * sw + x * SHRINK) * 4
                dst = (row + ox + x) * 4
                sheet[dst:dst + 4] = rgba[src:src + 4]
    write_png(out, sheet_w, sheet_h, sheet)


if __name__ == "__main__":
    main()
