"""The colour themes: one palette per theme, used by every element of a level (sky, the shapes in
it, the sand, the frame, the floor under the sand, obstacles, the goal container) and by the
interface drawn over it. make_content.py writes them into every level's "Theme" object
(LevelTheme.palettes, read at run time through LevelTheme::CurrentPalette()); interface tools import
this module for the same colours at build time.

Each theme is a dict of roles (hex "#RRGGBB" or "#RRGGBBAA"):

  sand, sand_wall     the sand's face and its cut faces
  wall, wall_light    the level's side frame and the lit edge along its inner face
  sky_top, sky_bottom the sky behind the sand, from the screen's top to its bottom
  far, near           the soft shapes in the sky at two depths (the far ones move least)
  shapes              what those shapes are: "clouds", "stars", "hills" or "bubbles"
  floor_top, floor, floor_dark
                      the floor under the sand the goal container stands on: its lit lip, its
                      face and the face's lower shade
  peg, spinner        the obstacles
  fill, glow          the goal container's rising fill and the glow when the goal is met
  panel, panel_ink    an interface panel and the text on it (at least 4.5:1)
  accent, accent_ink  a button face and its label (at least 4.5:1)
"""
import content_look

THEMES = [
    {
        "name": "Dunes",
        "sand": "#E9B872", "sand_wall": "#B9783F", "wall": "#6B4226", "wall_light": "#A8744A",
        "sky_top": "#3E9BD6", "sky_bottom": "#BFE7F6", "far": "#D9F0FBE0", "near": "#FFFFFFF2",
        "shapes": "clouds",
        "floor_top": "#F3D29B", "floor": "#C98A4B", "floor_dark": "#7E4F26",
        "peg": "#5B6B8C", "spinner": "#E63946",
        "fill": "#52B788", "glow": "#FFF3B0",
        "panel": "#FFFFFF", "panel_ink": "#1D3557", "accent": "#06D6A0", "accent_ink": "#0B2A3A",
    },
    {
        "name": "Rose Dusk",
        "sand": "#F2A7A0", "sand_wall": "#C55A64", "wall": "#7A2E3A", "wall_light": "#B35664",
        "sky_top": "#1E1538", "sky_bottom": "#6A3E72", "far": "#FFE9F2B0", "near": "#8E5C92A0",
        "shapes": "stars",
        "floor_top": "#C77A8A", "floor": "#5E2C48", "floor_dark": "#341428",
        "peg": "#E8C3CF", "spinner": "#FFB400",
        "fill": "#FF7EA8", "glow": "#FFD6E8",
        "panel": "#FFF4F6", "panel_ink": "#4A1730", "accent": "#FF7EA8", "accent_ink": "#3A0E22",
    },
    {
        "name": "Meadow",
        "sand": "#A8D5A2", "sand_wall": "#5E9C5A", "wall": "#2F5D3A", "wall_light": "#5C8F60",
        "sky_top": "#FBF1C4", "sky_bottom": "#E3F2C9", "far": "#DCEBB8E0", "near": "#C4E0A6F2",
        "shapes": "hills",
        "floor_top": "#86C96F", "floor": "#6E4C2E", "floor_dark": "#45301C",
        "peg": "#8C5A3C", "spinner": "#E76F51",
        "fill": "#2A9D8F", "glow": "#FFFBD0",
        "panel": "#FFFFFF", "panel_ink": "#21432A", "accent": "#7CC46B", "accent_ink": "#16301C",
    },
    {
        "name": "Lilac Sunset",
        "sand": "#C7B8EA", "sand_wall": "#7E68C2", "wall": "#3B2E6E", "wall_light": "#6E5CB0",
        "sky_top": "#FF9E7A", "sky_bottom": "#FFE2BF", "far": "#FFCBA4E0", "near": "#FFF3E4F2",
        "shapes": "clouds",
        "floor_top": "#B9A8EA", "floor": "#5E4BA0", "floor_dark": "#352A66",
        "peg": "#3B2E6E", "spinner": "#FF6B6B",
        "fill": "#9B7BFF", "glow": "#FFF0D6",
        "panel": "#FFFFFF", "panel_ink": "#2E2358", "accent": "#FF9E7A", "accent_ink": "#3A1A0E",
    },
    {
        "name": "Gold Night",
        "sand": "#F6D365", "sand_wall": "#D49A2A", "wall": "#8A5A00", "wall_light": "#C08A26",
        "sky_top": "#0F1A33", "sky_bottom": "#2E4A74", "far": "#FFF6D0C0", "near": "#41618FA0",
        "shapes": "bubbles",
        "floor_top": "#E4B552", "floor": "#6B4A10", "floor_dark": "#3E2A06",
        "peg": "#C9D6EA", "spinner": "#4CC9F0",
        "fill": "#F6C945", "glow": "#FFF1B8",
        "panel": "#FFFDF2", "panel_ink": "#1B2A4A", "accent": "#F6C945", "accent_ink": "#2A1E00",
    },
]

# The sky as a flat colour (the camera's clear colour, the scene's backdrop): its middle.
def sky(theme):
    (a, _), (b, _) = content_look._rgba(theme["sky_top"]), content_look._rgba(theme["sky_bottom"])
    return "#" + "".join(f"{round((x + y) / 2):02X}" for x, y in zip(a, b))


MIN_CONTRAST = 4.5  # text on the palette's panel and accent faces


def check():
    """Every theme has every role, and its text pairs keep 4.5:1; raises ValueError otherwise."""
    roles = set(THEMES[0])
    for t in THEMES:
        if set(t) != roles:
            raise ValueError(f"theme {t['name']}: roles {sorted(set(t) ^ roles)} differ")
        for face, ink in (("panel", "panel_ink"), ("accent", "accent_ink")):
            c = content_look.contrast(t[face], t[ink])
            if c < MIN_CONTRAST:
                raise ValueError(f"theme {t['name']}: {ink} on {face} is {c:.2f}:1")


# The scene record of LevelTheme.palettes (src/gameplay/theme_palette.h): the roles the game reads.
RECORD_ROLES = ["sky_top", "sky_bottom", "far", "near", "wall_light", "floor_top", "floor",
                "floor_dark", "peg", "spinner", "fill", "glow", "panel", "panel_ink", "accent",
                "accent_ink"]
SHAPES = ["clouds", "stars", "hills", "bubbles"]


def _camel(role):
    head, *rest = role.split("_")
    return head + "".join(w.capitalize() for w in rest)


def record(theme):
    out = {"name": theme["name"], "shapes": theme["shapes"]}
    out.update({_camel(r): theme[r] for r in RECORD_ROLES})
    return out
