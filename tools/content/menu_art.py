"""The menu's scene and title artwork, drawn here from shapes (nothing downloaded), as flat-coloured
layers that compress small and that the menu sways apart (the Drift component), so the scene
moves gently behind the buttons:

    menu_sky     a day sky, deep blue at the top to a pale haze at the horizon (stretched)
    menu_cloud   a soft cloud
    menu_dunes   far dunes in hazy sand colours
    menu_sand    the near ground: sand in strata with a tunnel dug through it and balls rolling down
    menu_emblem  the title's emblem: a spade and three balls dropping from it

Written as content/sprites/<name>.png by make_content.py.
"""
import math
import os

from icons import circle, cut, polygon, segment, union
from png import write_png

BALLS = ["#FF5A5F", "#FFB400", "#00C2A8", "#2E86DE", "#A55EEA"]


def rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def blend(dst, src, a):
    return tuple(round(s * a + d * (1 - a)) for s, d in zip(src, dst))


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def shape(self, d, colour, alpha=1.0, soft=1.0):
        """Paints where the distance d(x, y) (pixels) is negative, with an edge `soft` wide."""
        c = rgb(colour) if isinstance(colour, str) else colour
        for y in range(self.h):
            row = self.px[y]
            for x in range(self.w):
                v = d(x + 0.5, y + 0.5)
                if v >= soft:
                    continue
                a = alpha * min(1.0, max(0.0, (soft - v) / (2 * soft)) if soft > 0 else 1.0)
                if v <= -soft:
                    a = alpha
                r, g, b, old = row[x]
                out = a + old / 255 * (1 - a)
                if out <= 0:
                    continue
                mixed = blend((r, g, b), c, a / out)
                row[x] = mixed + (round(out * 255),)

    def save(self, path):
        data = bytearray()
        for row in self.px:
            for p in row:
                data += bytes(p)
        write_png(path, self.w, self.h, data)


def sky():
    top, bottom = rgb("#2F6FD0"), rgb("#BFE6F5")
    p = Picture(2, 256)
    for y in range(256):
        t = (y / 255) ** 1.4
        c = blend(top, bottom, t)
        p.px[y] = [c + (255,)] * 2
    return p


def cloud():
    p = Picture(256, 128)
    puffs = union(circle(70, 80, 38), circle(118, 58, 50), circle(170, 74, 40), circle(205, 92, 26),
                  circle(40, 98, 24), segment(44, 104, 206, 104, 18))
    p.shape(lambda x, y: puffs(x, y - 6), "#8FB8DA", 0.5, 2.0)   # its shaded underside
    p.shape(puffs, "#FFFFFF", 1.0, 2.0)
    return p


def dune(x, crest, base, width):
    """Inside (negative) below a bell-shaped crest at `x`, `crest` pixels from the top."""
    return lambda px, py: (base - (base - crest) * math.exp(-((px - x) / width) ** 2)) - py


def dunes():
    p = Picture(540, 220)
    far = lambda x, y: min(dune(90, 60, 170, 120)(x, y), dune(330, 30, 170, 150)(x, y),
                           dune(520, 80, 170, 110)(x, y), 150 - y)
    p.shape(far, "#E9CFA0", 1.0, 1.2)
    near = lambda x, y: min(dune(200, 110, 220, 140)(x, y), dune(470, 120, 220, 120)(x, y), 190 - y)
    p.shape(near, "#D9B47A", 1.0, 1.2)
    return p


def sand():
    w, h = 540, 420
    p = Picture(w, h)
    top = lambda x: 60 + 14 * math.sin(x / 70) + 8 * math.sin(x / 23 + 1)
    body = lambda x, y: top(x) - y
    p.shape(body, "#E3B56F", 1.0, 1.2)
    bands = ["#D7A55E", "#CB9650", "#BE8846", "#B07A3C"]
    for k, colour in enumerate(bands):
        depth = 120 + k * 75
        p.shape(lambda x, y, d=depth: max(top(x) + d - 10 * math.sin(x / 55 + k) - y, body(x, y)),
                colour, 1.0, 1.2)
    # The lit edge where the sand meets the air.
    p.shape(lambda x, y: max(abs(y - top(x) - 5) - 4, -1), "#F6D9A2", 1.0, 1.0)
    # A tunnel dug from the surface down to the right, dark with shade on its lower side.
    path = [(110, 20), (160, 130), (250, 190), (340, 250), (400, 330), (430, 430)]
    dug = union(*[segment(ax, ay, bx, by, 30) for (ax, ay), (bx, by) in zip(path, path[1:])])
    tunnel = lambda x, y: max(dug(x, y), body(x, y))  # open to the air, never above the sand
    p.shape(lambda x, y: max(dug(x, y) - 5, body(x, y)), "#8A5A2B", 1.0, 1.2)
    p.shape(tunnel, "#3B2A4E", 1.0, 1.2)
    # Balls rolling down it, each with a highlight and a soft shadow under it.
    for k, (bx, by) in enumerate([(200, 160), (238, 182), (275, 205), (318, 236), (356, 268)]):
        ball = circle(bx, by + 4, 17)
        p.shape(lambda x, y, b=ball: b(x, y - 4), "#1E1530", 0.45, 2.0)
        p.shape(ball, BALLS[k], 1.0, 1.2)
        p.shape(circle(bx - 5, by - 2, 6), "#FFFFFF", 0.55, 1.5)
    return p


def emblem():
    p = Picture(256, 256)
    handle = segment(40, 40, 132, 132, 9)
    grip = segment(28, 28, 52, 52, 13)
    blade = polygon([(118, 128), (150, 104), (212, 166), (196, 200), (160, 212)], r=8)
    shadow = lambda d: (lambda x, y: d(x - 5, y - 7))
    spade = union(handle, grip, blade)
    p.shape(shadow(spade), "#0B132B", 0.35, 2.0)
    p.shape(handle, "#8C5A2E", 1.0, 1.2)
    p.shape(grip, "#5E3A1C", 1.0, 1.2)
    p.shape(blade, "#AEB8C8", 1.0, 1.2)
    p.shape(cut(blade, lambda x, y: blade(x - 8, y + 8) + 3), "#E6ECF4", 1.0, 1.2)
    for k, (bx, by, r) in enumerate([(196, 60, 22), (226, 110, 17), (150, 40, 15)]):
        ball = circle(bx, by, r)
        p.shape(shadow(ball), "#0B132B", 0.35, 2.0)
        p.shape(ball, BALLS[(k + 1) % len(BALLS)], 1.0, 1.2)
        p.shape(circle(bx - r * 0.35, by - r * 0.35, r * 0.35), "#FFFFFF", 0.6, 1.5)
    return p


PICTURES = {"menu_sky": sky, "menu_cloud": cloud, "menu_dunes": dunes, "menu_sand": sand,
            "menu_emblem": emblem}


def write_menu_art(folder):
    os.makedirs(folder, exist_ok=True)
    for name, make in PICTURES.items():
        make().save(os.path.join(folder, f"{name}.png"))


if __name__ == "__main__":
    write_menu_art(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites"))
