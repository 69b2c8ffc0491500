"""The level table read by make_content.py: one entry per level, lvl 1 first.

A level is a stack of `regions` (region 0 on top, each 4.25 units below the one before, sand from
x = -4.9 to 4.9 and from 2.125 below its centre to 2.125 above). Keys:
  pockets    round pockets of balls: region, x, y (centre, relative to the region), balls, and
             active (how many of them start active, "all" for every one; the rest sleep until an
             active ball touches them).
             A pocket must lie inside its region's sand (a stamp cuts only its own region): its hole
             is 0.8 (up to 6 balls) or 0.95 (up to 12) in radius, so keep |y| within about 1.
  obstacles  regions that take a random obstacle set from content/prefabs/Prebuilds (keep pockets
             out of those regions: any set must fit)
  traps      caves placed by hand: region, x, y and either r (round) or w, h (rectangular), with a
             spinner {length, speed (degrees per second, + anticlockwise), physics (pushes balls
             through the physics engine, else turned by its transform)} and/or pegs [(x, y, r)]
             relative to the cave's centre
             (the same rule: inside the region's sand)
             or a slider {length, range (world units either way), period (seconds there and
             back)}: a bar pushed from side to side through the physics engine
  goal_x, goal_w   the goal container's centre and width (default 0 and 3.6)
  hint       (text, key): a one-line lesson shown at the level's start until the first touch, and
             never again once the preference key is set; only on the first level of an idea
The goal is 80 % of the balls, so a level with few balls forgives few losses.
"""

LEVELS = [
    # 1 Dig a path: coloured balls straight above the cup.
    {"regions": 2, "hint": ("Dig a path for the balls to follow", "hint_dig"),
     "pockets": [{"region": 0, "x": 0, "y": 0.6, "balls": 10, "active": "all"}]},
    # 2 A longer path with a turn: the pocket top left, the cup bottom right.
    {"regions": 3, "goal_x": 2.6, "hint": ("Paths can turn: keep them downhill", "hint_turn"),
     "pockets": [{"region": 0, "x": -3.0, "y": 0.6, "balls": 12, "active": "all"}]},
    # 3 Grey balls: a few coloured ones must reach the grey pocket first.
    {"regions": 3, "goal_x": -1.0, "hint": ("Coloured balls wake the grey ones", "hint_wake"),
     "pockets": [{"region": 0, "x": -2.8, "y": 0.6, "balls": 4, "active": "all"},
                 {"region": 1, "x": 2.0, "y": 0.6, "balls": 10}]},
    # 4 Deeper: the cup is below the first screen; two grey pockets on the way down.
    {"regions": 5, "goal_x": -1.5, "hint": ("The cup is further down: follow ▼", "hint_deep"),
     "pockets": [{"region": 0, "x": 2.6, "y": 0.6, "balls": 5, "active": "all"},
                 {"region": 1, "x": -2.2, "y": -0.4, "balls": 8},
                 {"region": 3, "x": 2.2, "y": 0.6, "balls": 8}]},
    # 5 Pegs: a peg field under the pocket blocks the short way; dig round it.
    {"regions": 5, "goal_x": -1.5, "hint": ("Pegs scatter balls: dig round them", "hint_pegs"),
     "pockets": [{"region": 0, "x": 0.0, "y": 0.7, "balls": 6, "active": "all"},
                 {"region": 2, "x": -2.6, "y": 0.4, "balls": 10},
                 {"region": 3, "x": 2.4, "y": 0.4, "balls": 6}],
     "traps": [{"region": 1, "x": 0.3, "y": 0.3, "w": 3.4, "h": 1.4,
                "pegs": [(-1.0, 0.2, 0.2), (0.0, -0.2, 0.2), (1.0, 0.2, 0.2)]}]},
    # 6 A spinner: it bats away the balls that come near; pegs again lower down.
    {"regions": 6, "goal_x": 0.5, "hint": ("Spinners bat balls away: keep clear", "hint_spinner"),
     "pockets": [{"region": 0, "x": -2.4, "y": 0.6, "balls": 6, "active": "all"},
                 {"region": 2, "x": 2.4, "y": 0.6, "balls": 8},
                 {"region": 3, "x": -2.6, "y": 0.0, "balls": 8},
                 {"region": 4, "x": 2.4, "y": 0.4, "balls": 6}],
     "traps": [{"region": 1, "x": -1.9, "y": -0.6, "r": 1.3,
                "spinner": {"length": 2.2, "speed": 120, "physics": True}},
               {"region": 3, "x": 1.6, "y": -0.5, "w": 2.6, "h": 1.2,
                "pegs": [(-0.6, 0.0, 0.2), (0.6, 0.0, 0.2)]}]},
    # 7 Two coloured pockets, one on each side: join both paths before the cup.
    {"regions": 7, "goal_x": 0.0, "obstacles": [4],
     "hint": ("Two pockets: join both paths", "hint_join"),
     "pockets": [{"region": 0, "x": -3.1, "y": 0.6, "balls": 5, "active": "all"},
                 {"region": 0, "x": 3.1, "y": -0.8, "balls": 5, "active": "all"},
                 {"region": 2, "x": 0.0, "y": -0.6, "balls": 10},
                 {"region": 3, "x": -2.6, "y": 0.3, "balls": 6},
                 {"region": 5, "x": 2.6, "y": 0.4, "balls": 6}]},
    # 8 A slider sweeps across the middle of the way down; a spinner further on.
    {"regions": 8, "goal_x": -1.2, "hint": ("Sliders sweep across: dig round them", "hint_slider"),
     "pockets": [{"region": 0, "x": 1.8, "y": 0.6, "balls": 6, "active": "all"},
                 {"region": 2, "x": -2.6, "y": 0.6, "balls": 8},
                 {"region": 4, "x": 2.6, "y": 0.6, "balls": 8},
                 {"region": 5, "x": -2.6, "y": 0.4, "balls": 6},
                 {"region": 6, "x": 2.6, "y": 0.4, "balls": 6}],
     "traps": [{"region": 1, "x": 0.4, "y": -0.2, "w": 5.0, "h": 0.9,
                "slider": {"length": 1.4, "range": 1.6, "period": 3.0}},
               {"region": 3, "x": 0.0, "y": -0.4, "r": 1.2,
                "spinner": {"length": 2.0, "speed": -100, "physics": False}}]},
    # 9 Mixed: pegs, a pushing spinner and a slider between three grey pockets; a narrower cup.
    {"regions": 9, "goal_x": 2.2, "goal_w": 3.2, "obstacles": [2],
     "pockets": [{"region": 0, "x": -2.8, "y": 0.6, "balls": 5, "active": "all"},
                 {"region": 1, "x": 2.4, "y": -0.4, "balls": 8},
                 {"region": 3, "x": -2.4, "y": 0.4, "balls": 8},
                 {"region": 5, "x": 2.4, "y": 0.6, "balls": 7},
                 {"region": 6, "x": -2.4, "y": 0.4, "balls": 5}],
     "traps": [{"region": 3, "x": 2.0, "y": -0.3, "r": 1.3,
                "spinner": {"length": 2.2, "speed": -110, "physics": True}},
               {"region": 4, "x": -0.4, "y": 0.0, "w": 5.0, "h": 0.9,
                "slider": {"length": 1.4, "range": 1.6, "period": 2.6}}]},
    # 10 Mixed: two coloured pockets to join over two obstacle sets, small grey pockets: losing a
    # pocket and two balls more loses the level.
    {"regions": 10, "goal_x": -2.4, "goal_w": 3.0, "obstacles": [2, 5],
     "pockets": [{"region": 0, "x": -3.1, "y": 0.6, "balls": 4, "active": "all"},
                 {"region": 0, "x": 3.1, "y": -0.8, "balls": 4, "active": "all"},
                 {"region": 1, "x": 0.0, "y": -0.5, "balls": 6},
                 {"region": 3, "x": 2.6, "y": 0.4, "balls": 6},
                 {"region": 6, "x": -2.6, "y": 0.6, "balls": 6},
                 {"region": 7, "x": 2.6, "y": 0.4, "balls": 6}],
     "traps": [{"region": 3, "x": -1.6, "y": -0.4, "r": 1.2,
                "spinner": {"length": 2.0, "speed": 100, "physics": False}},
               {"region": 6, "x": 1.4, "y": -0.3, "w": 4.0, "h": 0.9,
                "slider": {"length": 1.2, "range": 1.2, "period": 2.4}}]},
    # 11 Everything: a long way down past every kind of obstacle, five grey pockets from side to
    # side, the narrowest cup.
    {"regions": 11, "goal_x": 2.6, "goal_w": 2.8, "obstacles": [2, 6, 9],
     "pockets": [{"region": 0, "x": 0.0, "y": 0.6, "balls": 4, "active": "all"},
                 {"region": 1, "x": -2.8, "y": -0.4, "balls": 6},
                 {"region": 3, "x": 2.8, "y": 0.4, "balls": 6},
                 {"region": 4, "x": -2.6, "y": 0.0, "balls": 6},
                 {"region": 5, "x": 2.6, "y": 0.4, "balls": 6},
                 {"region": 8, "x": -2.6, "y": 0.4, "balls": 6}],
     "traps": [{"region": 1, "x": 1.6, "y": 0.2, "w": 3.0, "h": 1.2,
                "pegs": [(-0.8, 0.0, 0.2), (0.0, 0.0, 0.2), (0.8, 0.0, 0.2)]},
               {"region": 3, "x": -1.6, "y": -0.4, "r": 1.2,
                "spinner": {"length": 2.0, "speed": 110, "physics": True}},
               {"region": 5, "x": -1.4, "y": -0.4, "w": 4.4, "h": 0.9,
                "slider": {"length": 1.2, "range": 1.4, "period": 2.4}},
               {"region": 8, "x": 1.6, "y": -0.4, "r": 1.2,
                "spinner": {"length": 2.0, "speed": -90, "physics": False}}]},
]
