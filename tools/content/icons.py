"""The interface's icons, drawn here from shapes (nothing downloaded): coins, sound, music,
settings, home, restart, share and the shop's lock, all in one style: a chunky white glyph with rounded ends standing on
a soft navy shadow, so it reads on every button face; the coin and the gift box are coloured.
Written as content/sprites/icon_<name>.png by make_content.py.

Each glyph is a signed distance (negative inside) on a 100 x 100 grid, y down, sampled 3 x 3 per
pixel for smooth edges.
"""
import math
import os

from png import write_png

SIZE = 128
SAMPLES = 3
SHADOW = (0x0B, 0x13, 0x2B, 0.38)   # navy, under every glyph
SHADOW_DROP = 3.5                     # grid units down
STROKE = 9.0                          # the one line weight of the glyphs


# ---------------------------------------------------------------- distance shapes
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, r=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points, r=0.0):
    """A convex polygon (points in either order), its corners rounded by r."""
    area = sum(ax * by - bx * ay for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]))
    if area < 0:
        points = points[::-1]
    edges = []
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        nx, ny = by - ay, ax - bx
        n = math.hypot(nx, ny)
        edges.append((ax, ay, nx / n, ny / n))

    def d(x, y):
        return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges) - r
    return d


def arc(cx, cy, radius, start, end, r):
    """A stroke along a circle from angle `start` to `end` (degrees, clockwise from +x, y down)
    with round ends."""
    a0, a1 = math.radians(start), math.radians(end)

    def d(x, y):
        ang = math.atan2(y - cy, x - cx) % (2 * math.pi)
        lo, hi = a0 % (2 * math.pi), a1 % (2 * math.pi)
        inside = lo <= ang <= hi if lo <= hi else (ang >= lo or ang <= hi)
        if inside:
            return abs(math.hypot(x - cx, y - cy) - radius) - r
        ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - r
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


# ---------------------------------------------------------------- the glyphs
def home():
    roof = polygon([(50, 14), (88, 48), (12, 48)], r=3)
    body = box(22, 40, 78, 86, r=6)
    door = box(42, 60, 58, 90, r=4)
    return cut(union(roof, body), door)


def restart():
    """A ring open at the top, an arrow head on its right-hand end running on round the ring."""
    cx, cy, radius, end = 50, 54, 28, 295
    ring = arc(cx, cy, radius, end, 245, STROKE / 2)
    t = math.radians(end)
    nx, ny = math.cos(t), math.sin(t)        # outwards
    dx, dy = ny, -nx                          # along the ring, into the gap
    px, py = cx + radius * nx, cy + radius * ny
    head = polygon([(px + nx * 15 - dx * 3, py + ny * 15 - dy * 3), (px + dx * 17, py + dy * 17),
                    (px - nx * 15 - dx * 3, py - ny * 15 - dy * 3)], r=1.5)
    return union(ring, head)


def settings():
    teeth = [polygon([(50 + 40 * math.cos(a + s * 0.2), 50 + 40 * math.sin(a + s * 0.2)) for s in (-1, 1)] +
                     [(50 + 24 * math.cos(a + s * 0.42), 50 + 24 * math.sin(a + s * 0.42)) for s in (1, -1)], r=2)
             for a in (k * math.pi / 4 for k in range(8))]
    return cut(union(circle(50, 50, 30), *teeth), circle(50, 50, 12))


def speaker():
    return union(box(14, 38, 34, 62, r=3), polygon([(28, 40), (52, 18), (52, 82), (28, 60)], r=2))


def sound():
    return union(speaker(), arc(52, 50, 16, 315, 45, STROKE / 2 - 1), arc(52, 50, 31, 315, 45, STROKE / 2 - 1))


def music():
    head = lambda cx, cy: (lambda x, y: math.hypot((x - cx) / 1.3, (y - cy)) * 1.15 - 10)
    stems = union(box(33, 22, 41, 76), box(73, 14, 81, 68))
    beam = polygon([(33, 22), (81, 10), (81, 26), (33, 38)], r=1)
    return union(head(28, 76), head(68, 68), stems, beam)


def lock():
    shackle = arc(50, 44, 19, 180, 360, STROKE / 2)
    legs = union(box(26.5, 42, 35.5, 52), box(64.5, 42, 73.5, 52))
    body = box(18, 46, 82, 90, r=9)
    keyhole = union(circle(50, 63, 7), box(46.5, 63, 53.5, 78, r=2))
    return union(shackle, legs, cut(body, keyhole))


def share():
    """Three nodes, the first joined to the other two."""
    return union(circle(30, 50, 11), circle(70, 26, 11), circle(70, 74, 11),
                 segment(30, 50, 70, 26, STROKE / 2 - 1), segment(30, 50, 70, 74, STROKE / 2 - 1))


GLYPHS = {"home": home, "restart": restart, "settings": settings, "sound": sound, "music": music,
          "lock": lock, "share": share}


# ---------------------------------------------------------------- painting
def coverage(shape, px, py):
    """The share of pixel (px, py) inside the shape, on the 100-unit grid."""
    scale = 100 / SIZE
    inside = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) * scale
            y = (py + (sy + 0.5) / SAMPLES) * scale
            inside += shape(x, y) < 0
    return inside / (SAMPLES * SAMPLES)


def over(dst, colour, alpha):
    """Paints `colour` at `alpha` over the premultiplied-free RGBA pixel `dst` (floats 0..1)."""
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda c, d: (c * alpha + d * a * (1 - alpha)) / out_a
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)


def paint(layers):
    """Layers of (shape, colour (r, g, b in 0..1), alpha, drop in grid units), first at the back."""
    pixels = bytearray(SIZE * SIZE * 4)
    for py in range(SIZE):
        for px in range(SIZE):
            p = (0.0, 0.0, 0.0, 0.0)
            for shape, colour, alpha, drop in layers:
                c = coverage(lambda x, y: shape(x, y - drop), px, py)
                if c:
                    p = over(p, colour, alpha * c)
            i = (py * SIZE + px) * 4
            pixels[i:i + 4] = bytes(round(v * 255) for v in p)
    return pixels


def rgb(h):
    return tuple(int(h[i:i + 2], 16) / 255 for i in (1, 3, 5))


def glyph_layers(shape):
    return [(shape, tuple(v / 255 for v in SHADOW[:3]), SHADOW[3], SHADOW_DROP),
            (shape, (1.0, 1.0, 1.0), 1.0, 0.0)]


def coin_layers():
    # The star is not convex: five triangles round a pentagon.
    points = [(50 + 20 * math.cos(math.radians(-90 + 72 * k)), 52 + 20 * math.sin(math.radians(-90 + 72 * k)))
              for k in range(5)]
    inner = [(50 + 8.5 * math.cos(math.radians(-54 + 72 * k)), 52 + 8.5 * math.sin(math.radians(-54 + 72 * k)))
             for k in range(5)]
    arms = [polygon([points[k], inner[k], inner[(k - 1) % 5]]) for k in range(5)]
    centre = polygon(inner)
    emblem = union(centre, *arms)
    return [(circle(50, 52, 40), tuple(v / 255 for v in SHADOW[:3]), SHADOW[3], SHADOW_DROP),
            (circle(50, 50, 40), rgb("#C98A0B"), 1.0, 0.0),
            (circle(50, 47, 37), rgb("#FFC83D"), 1.0, 0.0),
            (circle(50, 50, 27), rgb("#E9A620"), 1.0, 0.0),
            (emblem, rgb("#FFE49A"), 1.0, 0.0),
            (cut(circle(50, 47, 33), circle(56, 53, 33)), (1.0, 1.0, 1.0), 0.45, 0.0)]


def gift_layers():
    """A wrapped box, its lid a little wider, a gold ribbon round both and a bow on top."""
    red, red_dark, gold, gold_dark = rgb("#D62D5A"), rgb("#A3173F"), rgb("#FFC83D"), rgb("#C98A0B")
    body, lid = box(18, 44, 82, 90, r=5), box(12, 32, 88, 48, r=5)
    bow = union(polygon([(50, 32), (26, 14), (22, 30)], r=4), polygon([(50, 32), (74, 14), (78, 30)], r=4))
    knot = circle(50, 31, 6.5)
    shade = cut(body, box(18, 44, 82, 58))   # the body under the lid's shadow band is lit
    return [(union(body, lid), tuple(v / 255 for v in SHADOW[:3]), SHADOW[3], SHADOW_DROP),
            (bow, gold_dark, 1.0, 0.0),
            (body, red_dark, 1.0, 0.0),
            (shade, red, 1.0, 0.0),
            (lid, red, 1.0, 0.0),
            (box(43, 32, 57, 90), gold, 1.0, 0.0),
            (box(43, 44, 57, 50), gold_dark, 1.0, 0.0),
            (knot, gold, 1.0, 0.0),
            (box(16, 35, 84, 39, r=2), (1.0, 1.0, 1.0), 0.3, 0.0)]


def write_icons(folder):
    os.makedirs(folder, exist_ok=True)
    for name, make in GLYPHS.items():
        write_png(os.path.join(folder, f"icon_{name}.png"), SIZE, SIZE, paint(glyph_layers(make())))
    write_png(os.path.join(folder, "icon_coin.png"), SIZE, SIZE, paint(coin_layers()))
    write_png(os.path.join(folder, "icon_gift.png"), SIZE, SIZE, paint(gift_layers()))


if __name__ == "__main__":
    write_icons(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "sprites"))
