"""The scene-file writers every content module shares: where content lives, one JSON writer, and
the builders of objects, components, button bindings and UI pieces.
"""
import json
import os

import content_look

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
CAMERA_FOV = 84  # about 10.4 units across a 9:16 view at the sand


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


EDITOR_MARK = "Saved By Editor"  # the first object of a scene the level editor saved


def editor_saved(name):
    """Whether content/scenes/<name>.json was saved by the level editor (digdrop edit): the file is
    then that level's source, and no content tool writes it."""
    try:
        with open(os.path.join(ROOT, "scenes", name + ".json")) as f:
            objects = json.load(f).get("objects", [])
    except (OSError, ValueError, AttributeError):
        return False
    return any(isinstance(o, dict) and o.get("name") == EDITOR_MARK for o in objects)


def build_list(names):
    """The build list: `names`, then the levels the editor added, in the order they were listed."""
    try:
        with open(os.path.join(ROOT, "scenes", "build.json")) as f:
            listed = json.load(f).get("scenes", [])
    except (OSError, ValueError, AttributeError):
        listed = []
    return names + [n for n in listed if n not in names and editor_saved(n)]


def obj(name, components=(), children=(), **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def call(target, method, component=None, arg=None):
    c = {"target": target, "method": method}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def rect(anchor=(0.5, 0.5), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot), sizeDelta=list(size))


# The type scale: every text of the interface is one of these sizes (canvas units), a size asked
# for takes the nearest; from fine print (22) through body text (36, 44), labels (52), titles
# (64, 76) to the name and the big numbers (96 to 150).
TYPE_SCALE = (22, 28, 36, 44, 52, 64, 76, 96, 120, 150)


def type_size(size):
    return min(TYPE_SCALE, key=lambda step: (abs(step - size), step))


def text(s, size=56, color="#FFFFFF", bold=True, align="MiddleCenter"):
    return comp("Text", text=s, fontSize=type_size(size), color=color, bold=bold, alignment=align)


def image(color, radius=0, raycast=True, shadow=0):
    c = comp("UIImage", color=color, cornerRadius=radius, raycastTarget=raycast)
    if shadow:
        c["shadow"] = shadow
    return c


def inset(by):
    """Stretched over its parent less `by` canvas units on every side."""
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-2 * by, -2 * by])


def depth_of(height):
    """The one button style's depth: its lip and shadow, by the button's height."""
    return max(6, round(height * 0.075))


def button(name, label, pos, size, onclick, color="#FF8C42", anchor=(0.5, 0.5), font=60,
           pulse=False, backdrop=None, icon=None):
    """The one button style: a rounded face on a darker lip with a soft shadow, a gloss on its
    upper half; pressed, it sinks onto its lip (the engine draws all of that from `shadow`). With
    `icon` (a sprite of content/sprites) the icon stands left of the label."""
    comps = [rect(anchor, size), image(color, radius=int(size[1] * 0.3), shadow=depth_of(size[1])),
             comp("Button", onClick=onclick)]
    if pulse:
        comps.append(comp("LoopScaleTweenAnim", _xx=1.06, _yy=1.06, _time=0.6))
    label_colour = content_look.label_on(color, backdrop, gloss=True)
    children = [obj("Label", [rect(stretch=True), text(label, font, label_colour)])]
    if icon:
        side = int(size[1] * 0.62)
        centred = not label
        children.insert(0, obj("Icon", [rect((0.5, 0.5) if centred else (0, 0.5), (side, side)),
                                        comp("UIImage", color="#FFFFFF", sprite=icon, raycastTarget=False)],
                               position=[0 if centred else side * 0.5 + size[1] * 0.22, 0, 0]))
        if not centred:
            children[1]["position"] = [side * 0.5, 0, 0]
    return obj(name, comps, children, position=list(pos))


# ---------------------------------------------------------------- the one panel style
PANEL_FRAME = "#1D3557"   # the frame round every pop-up card
PANEL_FACE = "#FFF8EC"    # its face, a warm white
PANEL_INK = "#1D3557"     # body text on the face
RIBBON = {"gift": "#B5174B", "info": "#0A6384", "win": "#0B7A5A", "fail": "#A4161A",
          "plain": "#1D3557", "shop": "#6A3FB5"}
PANEL_RADIUS = 60
PANEL_BORDER = 14
RIBBON_HEIGHT = 128
CLOSE_SIZE = 104


def page_backdrop():
    """A full page's opaque backdrop: the menu's sky, deepened to a dusk blue under the page."""
    return comp("UIImage", color="#46598A", sprite="menu_sky", raycastTarget=True)


def ribbon(title, colour, width, font=64, name="Title"):
    """The title ribbon: a raised band across the top edge of a card or page, the title on it."""
    return [obj("Ribbon", [rect((0.5, 1), (width, RIBBON_HEIGHT)),
                           image(colour, RIBBON_HEIGHT // 3, raycast=False, shadow=8)],
                position=[0, -8, 0]),
            obj(name, [rect((0.5, 1), (width - 40, RIBBON_HEIGHT)),
                       text(title, font, content_look.label_on(colour))], position=[0, -8, 0])]


def page_title(title, y):
    """A full page's title (skins, shapes, settings): the pop-ups' ribbon, wider, `y` from the
    top."""
    parts = ribbon(title, RIBBON["info"], 760, font=76)
    for part in parts:
        part["position"] = [0, y + 40, 0]
        part["components"][0]["sizeDelta"][1] = 150
    return parts


def close_corner(onclick):
    """The close button of every card, in one place: on its top-right corner."""
    b = button("Close", "✕", (-CLOSE_SIZE * 0.45, -CLOSE_SIZE * 0.45, 0), (CLOSE_SIZE, CLOSE_SIZE),
               onclick, color="#C2214B", anchor=(1, 1), font=54)
    b["components"][1]["cornerRadius"] = CLOSE_SIZE // 2
    return b


def panel(name, size, children, title=None, kind="gift", close=None, title_font=64, rect_comp=None,
          components=(), **kw):
    """The one pop-up card: a navy frame with a drop shadow round a warm face, the title on a
    ribbon across its top edge, the close button (`close`: its click bindings) on the top-right
    corner. `children` are laid out on the card as before."""
    w, h = size
    kids = [obj("Face", [inset(PANEL_BORDER), image(PANEL_FACE, PANEL_RADIUS - PANEL_BORDER, raycast=False)])]
    if title is not None:
        width = w - 2 * CLOSE_SIZE - 40 if close is not None else w - 80
        kids += ribbon(title, RIBBON[kind], min(width, 760), title_font)
    kids += list(children)
    if close is not None:
        kids.append(close_corner(close))
    comps = [rect_comp or rect((0.5, 0.5), size), image(PANEL_FRAME, PANEL_RADIUS, shadow=16)]
    return obj(name, comps + list(components), kids, **kw)
