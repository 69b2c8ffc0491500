#!/usr/bin/env python3
"""tools/content/make_content.py on a copy of the content: a scene the level editor saved (its first
object "Saved By Editor") is never written, and a level the editor added stays in the build list;
every other scene is written from the table as before; the theme palettes keep their text pairs
at 4.5:1 and a palette that does not is refused.

    python3 tests/content_tools_test.py
"""
import json
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "content"))

import make_content  # noqa: E402
import palette  # noqa: E402
import scene_kit  # noqa: E402


def palette_failures():
    """The themes' text pairs keep 4.5:1, and a palette that breaks it, or lacks a role, is refused."""
    failures = []
    try:
        palette.check()
    except ValueError as e:
        failures.append(f"shipped palette: {e}")
    shipped = palette.THEMES
    for what, spoil in (("ink as light as its panel", lambda t: t.update(panel_ink="#EEEEEE")),
                        ("a role missing", lambda t: t.pop("floor"))):
        spoilt = [dict(t) for t in shipped]
        spoil(spoilt[2])
        palette.THEMES = spoilt
        try:
            palette.check()
            failures.append(f"palette with {what}: accepted")
        except ValueError:
            pass
        finally:
            palette.THEMES = shipped
    return failures


def main():
    shipped = scene_kit.ROOT
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "content")
        shutil.copytree(shipped, root)
        scenes = os.path.join(root, "scenes")

        def path(name):
            return os.path.join(scenes, name + ".json")

        # lvl 2 and a new lvl 12 as the editor saves them; lvl 3 spoiled by hand, unmarked.
        with open(path("lvl 2")) as f:
            edited = json.load(f)
        edited["objects"].insert(0, {"name": scene_kit.EDITOR_MARK, "active": False})
        edited["objects"] = edited["objects"][:-3]
        edited_text = json.dumps(edited, indent=1) + "\n"
        for name in ("lvl 2", "lvl 12"):
            with open(path(name), "w") as f:
                f.write(edited_text)
        with open(os.path.join(scenes, "build.json")) as f:
            build = json.load(f)
        build["scenes"].append("lvl 12")
        with open(os.path.join(scenes, "build.json"), "w") as f:
            json.dump(build, f, indent=1)
        with open(path("lvl 3"), "w") as f:
            f.write('{"objects": []}\n')

        scene_kit.ROOT = root
        try:
            make_content.main()
        finally:
            scene_kit.ROOT = shipped

        failures = []
        for name in ("lvl 2", "lvl 12"):
            with open(path(name)) as f:
                if f.read() != edited_text:
                    failures.append(f"{name}: saved by the editor, but written over")
        with open(path("lvl 3")) as f, open(os.path.join(shipped, "scenes", "lvl 3.json")) as g:
            if f.read() != g.read():
                failures.append("lvl 3: not written from the table")
        with open(os.path.join(scenes, "build.json")) as f:
            listed = json.load(f)["scenes"]
        if listed[-1] != "lvl 12" or listed.count("lvl 12") != 1 or "lvl 11" not in listed:
            failures.append(f"build list: {listed}")
    failures += palette_failures()
    for line in failures:
        print("FAIL", line)
    print("ok" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
