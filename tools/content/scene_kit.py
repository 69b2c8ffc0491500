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


def text(s, size=56, color="#FFFFFF", bold=True, align="MiddleCenter"):
    return comp("Text", text=s, fontSize=size, color=color, bold=bold, alignment=align)


def image(color, radius=0, raycast=True):
    return comp("UIImage", color=color, cornerRadius=radius, raycastTarget=raycast)


def button(name, label, pos, size, onclick, color="#FF8C42", anchor=(0.5, 0.5), font=60,
           pulse=False, backdrop=None):
    comps = [rect(anchor, size), image(color, radius=int(size[1] * 0.3)),
             comp("Button", onClick=onclick)]
    if pulse:
        comps.append(comp("LoopScaleTweenAnim", _xx=1.06, _yy=1.06, _time=0.6))
    label_colour = content_look.label_on(color, backdrop)
    return obj(name, comps, [obj("Label", [rect(stretch=True), text(label, font, label_colour)])],
               position=list(pos))
