"""Draws the web app's icons into tools/web/icons/ (committed; run again after changing a colour):

    python3 tools/web/make_icons.py

A block of sand with a dug channel, three balls dropping through it into the container, on the
menu's background. The maskable icon keeps everything inside the central circle that every mask
shape leaves whole (80 % of the width) and fills the square to its edges; the others are rounded
squares.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from png import write_png  # noqa: E402  the content tools' PNG writer

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
BACKGROUND = (0x2B, 0x2D, 0x42)   # the menu's background
SAND = (0xE9, 0xB8, 0x72)         # content/materials/Sand.json
SAND_DARK = (0xB9, 0x85, 0x45)
CHANNEL = (0x1D, 0x20, 0x33)
CONTAINER = (0xF1, 0xFA, 0xEE)    # content/materials/Container.json
BALLS = [(0xEF, 0x47, 0x6F), (0xFF, 0xD1, 0x66), (0x06, 0xD6, 0xA0)]
SAMPLES = 3                        # per axis, for smooth edges


def _inside_rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def _channel_distance(x, y):
    """Distance to the dug path: down from the sand's top, across, and down again."""
    points = [(0.36, 0.16), (0.36, 0.36), (0.62, 0.46), (0.62, 0.66)]
    best = 9.0
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5)
    return best


def _picture(x, y):
    """The colour at (x, y) of the picture, both in 0..1 of its square; None where it is empty."""
    # The container: a cup open at the top.
    if 0.62 <= y <= 0.86 and 0.30 <= x <= 0.70:
        wall = 0.05
        if x < 0.30 + wall or x > 0.70 - wall or y > 0.86 - wall:
            return CONTAINER
    for i, (bx, by) in enumerate([(0.62, 0.58), (0.50, 0.765), (0.59, 0.765)]):
        if (x - bx) ** 2 + (y - by) ** 2 <= 0.048 ** 2:
            return BALLS[i]
    if 0.12 <= x <= 0.88 and 0.14 <= y <= 0.56:
        if _channel_distance(x, y) <= 0.06:
            return CHANNEL
        # A darker rim along the dug edge, as in the levels.
        if _channel_distance(x, y) <= 0.085:
            return SAND_DARK
        return SAND
    return None


def _icon(size, maskable):
    # The picture's square inside the icon: the safe circle's inscribed square for a maskable icon.
    inset = 0.16 if maskable else 0.06
    corner = 0.0 if maskable else 0.2

    def sample(u, v):
        if not maskable and not _inside_rounded(u, v, 0.0, 0.0, 1.0, 1.0, corner):
            return None
        px, py = (u - inset) / (1 - 2 * inset), (v - inset) / (1 - 2 * inset)
        return _picture(px, py) or BACKGROUND

    def pixel(x, y):
        r = g = b = a = 0
        for i in range(SAMPLES):
            for j in range(SAMPLES):
                c = sample((x + (i + 0.5) / SAMPLES) / size, (y + (j + 0.5) / SAMPLES) / size)
                if c:
                    r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
        if a == 0:
            return (0, 0, 0, 0)
        return (r // a, g // a, b // a, 255 * a // (SAMPLES * SAMPLES))

    return pixel


def _ico(png_path, ico_path, size):
    """A .ico holding one PNG (every browser reads that kind)."""
    import struct
    with open(png_path, "rb") as f:
        png = f.read()
    with open(ico_path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), 22))
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, size, maskable in [("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True),
                                 ("apple-touch-icon.png", 180, True), ("favicon-32.png", 32, False)]:
        pixel = _icon(size, maskable)
        rgba = bytearray()
        for y in range(size):
            for x in range(size):
                rgba += bytes(pixel(x, y))
        write_png(os.path.join(OUT, name), size, size, rgba)
    _ico(os.path.join(OUT, "favicon-32.png"), os.path.join(OUT, "favicon.ico"), 32)
    os.remove(os.path.join(OUT, "favicon-32.png"))


if __name__ == "__main__":
    main()
