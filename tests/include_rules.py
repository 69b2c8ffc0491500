#!/usr/bin/env python3
"""The arrows between the rooms of src/, read from the #include lines, held against the rules.

    python3 tests/include_rules.py [--src DIR]                   # the rules
    python3 tests/include_rules.py [--src DIR] --cmake FILE      # the links of FILE

A room is a folder of src/ (each folder of src/platform is a room of its own). Every include of
another room's file is an arrow. Fails, with one line per offence, when an include crosses a
forbidden arrow (the table RULES below); with --cmake instead, when a room's dd_room(...) line in
that CMakeLists.txt links another room it never includes, or includes one it does not link: the
declared graph is the real graph.
"""
import argparse
import fnmatch
import os
import re
import sys

ENGINE = "platform/*"
GAME = "!platform/*"  # every room outside src/platform, src/main.cpp too

# (rooms, how, what, why). how: "includes" = a file of these rooms includes a file of those;
# "reaches" = that, or by a chain of arrows through other rooms; "includes header" = an include of
# a header outside src/ whose path matches.
RULES = [
    (ENGINE, "includes", GAME, "the engine knows no game"),
    ("terrain", "reaches", "flow gameplay", "the sand is built and dug knowing no level's rules"),
    ("ads", "reaches", "flow shop popups", "the pop-ups, the shop and the flow sit above the ads"),
    ("editor", "includes", GAME, "the editor stands on the engine; the command line hands it the "
     "game's play and the bot's proof"),
    ("terrain ads gameplay flow ui_motion shop popups bot", "reaches", "editor",
     "the game knows nothing of its editor"),
    (GAME, "includes header", "SDL*.h SDL2/* GL/* GLES*/* EGL/* KHR/* box2d/* sqlite3.h",
     "game code calls the engine's interfaces, never the libraries under them"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(rel):
    """src-relative path -> its room ("platform/core", "terrain", "main" for src/main.cpp)."""
    parts = rel.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    if len(parts) == 1:
        return os.path.splitext(parts[0])[0]
    return parts[0]


def matches(room, pattern):
    """A room against one pattern of a rule: a name, a glob, or "!glob" for every other room."""
    if pattern.startswith("!"):
        return not fnmatch.fnmatch(room, pattern[1:])
    return fnmatch.fnmatch(room, pattern)


def any_match(room, patterns):
    return any(matches(room, p) for p in patterns.split())


def resolve(src, folder, inc):
    """(the include as written or, for one of src/, its src-relative path; whether it is of src/)."""
    for base in (src, folder):  # from src/, as the build's include path, or beside the file
        path = os.path.normpath(os.path.join(base, inc))
        rel = os.path.relpath(path, src).replace(os.sep, "/")
        if os.path.isfile(path) and not rel.startswith("../"):
            return rel, True
    return inc, False


def read_tree(src):
    """Every source file's includes: [(room, file, line, include, is_own_file)]."""
    found = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if m:
                        found.append((room_of(rel), rel, number, *resolve(src, folder, m.group(2))))
    return found


def arrows_of(includes):
    """room -> {other room: the first (file, line, include) that makes the arrow}."""
    arrows = {}
    for room, rel, number, inc, own in includes:
        arrows.setdefault(room, {})
        if own and room_of(inc) != room:
            arrows[room].setdefault(room_of(inc), (rel, number, inc))
    return arrows


def chain(arrows, start, goal):
    """The shortest chain of rooms from start to goal, or None."""
    before = {start: None}
    queue = [start]
    for room in queue:
        for nxt in sorted(arrows.get(room, {})):
            if nxt not in before:
                before[nxt] = room
                if nxt == goal:
                    path = [goal]
                    while before[path[-1]] is not None:
                        path.append(before[path[-1]])
                    return path[::-1]
                queue.append(nxt)
    return None


def check_rules(includes):
    arrows = arrows_of(includes)
    rooms = sorted(arrows)
    offences = []
    for who, how, what, why in RULES:
        for room in rooms:
            if not any_match(room, who):
                continue
            if how == "includes header":
                for r, rel, number, inc, own in includes:
                    if r == room and not own and any(fnmatch.fnmatch(inc, p) for p in what.split()):
                        offences.append(f"src/{rel}:{number}: {room} includes <{inc}>: {why}")
                continue
            for other in rooms:
                if other == room or not any_match(other, what):
                    continue
                if other in arrows[room]:
                    rel, number, inc = arrows[room][other]
                    offences.append(f"src/{rel}:{number}: {room} includes {inc}: {room} never "
                                    f"{how} {other} ({why})")
                elif how == "reaches":
                    path = chain(arrows, room, other)
                    if path:
                        rel, number, inc = arrows[room][path[1]]
                        offences.append(f"src/{rel}:{number}: {room} reaches {other} by "
                                        f"{' -> '.join(path)}: {room} never reaches {other} ({why})")
    return offences


def declared_links(cmake_text):
    """room folder -> the dd_ targets its dd_room(...) links, with target_link_libraries adds."""
    text = re.sub(r"#[^\n]*", "", cmake_text)
    folder_of, links = {}, {}
    for m in re.finditer(r"\bdd_room\(([^)]*)\)", text):
        target, folder, *deps = m.group(1).split()
        folder_of[target] = folder
        links[target] = {d for d in deps if d.startswith("dd_")}
    for m in re.finditer(r"\btarget_link_libraries\(\s*(dd_\w+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)",
                         text):
        if m.group(1) in links:
            links[m.group(1)] |= {d for d in m.group(2).split() if d.startswith("dd_")}
    return {folder_of[t]: {folder_of[d] for d in deps if d in folder_of} for t, deps in links.items()}


def check_cmake(includes, cmake_file):
    with open(cmake_file, encoding="utf-8") as f:
        declared = declared_links(f.read())
    arrows = arrows_of(includes)
    offences = []
    for room in sorted(set(declared) | {r for r in arrows if r != "main"}):
        real = set(arrows.get(room, {}))
        links = declared.get(room)
        if links is None:
            offences.append(f"{cmake_file}: no dd_room line for src/{room}")
            continue
        for extra in sorted(links - real):
            offences.append(f"{cmake_file}: {room} links {extra} but includes nothing of it")
        for missing in sorted(real - links):
            rel, number, inc = arrows[room][missing]
            offences.append(f"{cmake_file}: {room} includes {missing} (src/{rel}:{number}: {inc}) "
                            f"but does not link it")
    return offences


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", default=os.path.join(here, "..", "src"))
    parser.add_argument("--cmake", help="hold this CMakeLists.txt's dd_room links against the includes")
    args = parser.parse_args()
    includes = read_tree(args.src)
    if not includes:
        print(f"include_rules: no includes read under {args.src}", file=sys.stderr)
        return 1
    offences = check_cmake(includes, args.cmake) if args.cmake else check_rules(includes)
    for line in offences:
        print(line, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
