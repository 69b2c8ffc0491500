#!/usr/bin/env python3
"""A contact sheet of generated levels: makes them into a copy of the content, renders each at its
start (or after some autoplay), and tiles the shots five to a row at half size.

    python3 tools/dev/level_sheet.py build/release/digdrop docs/generated-levels.png 12 17 22 ...
    python3 tools/dev/level_sheet.py --seconds 4 ...     # the bot digging for 4 s first
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from png import write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def read_png(path):
    """8-bit RGBA, non-interlaced (what --screenshot writes): width, height, rows of bytes."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "only 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def main(argv):
    seconds = None
    if argv[:1] == ["--seconds"]:
        seconds, argv = argv[1], argv[2:]
    binary, out, levels = argv[0], argv[1], [int(n) for n in argv[2:]]
    work = tempfile.mkdtemp(prefix="dd-sheet-")
    try:
        content = os.path.join(work, "content")
        shutil.copytree(os.path.join(ROOT, "content"), content)
        for n in levels:
            subprocess.run([binary, "levels", "make", f"{n}..{n}", "--content", content], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shots = []
        for n in levels:
            shot = os.path.join(work, f"{n}.png")
            run = ["--autoplay", "--seconds", seconds] if seconds else ["--frames", "40"]
            subprocess.run([binary, "--scene", f"lvl {n}", "--content", content, "--seed", "1",
                            "--screenshot", shot] + run, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shots.append(read_png(shot))
        w, h = shots[0][0] // 2, shots[0][1] // 2
        cols, gap = 5, 8
        rows_n = (len(shots) + cols - 1) // cols
        W, H = cols * w + (cols + 1) * gap, rows_n * h + (rows_n + 1) * gap
        sheet = bytearray(b"\x20\x22\x2c\xff" * (W * H))
        for k, (_, _, rows) in enumerate(shots):
            ox, oy = gap + (k % cols) * (w + gap), gap + (k // cols) * (h + gap)
            for y in range(h):
                src = rows[2 * y]
                dst = ((oy + y) * W + ox) * 4
                for x in range(w):
                    sheet[dst + 4 * x:dst + 4 * x + 4] = src[8 * x:8 * x + 4]
        write_png(out, W, H, sheet)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main(sys.argv[1:])
