"""The level table read by make_content.py: one entry per level, lvl 1 first.

A level is a stack of `regions` (region 0 on top, each 4.25 units below the one before, sand from
x = -4.9 to 4.9 and from 2.125 below its centre to 2.125 above). Keys:
  pockets    round pockets of balls: region, x, y (centre, relative to the region), balls, and
             active (how many of them start active; the rest sleep until an active ball touches them).
             A pocket must lie inside its region's sand (a stamp cuts only its own region): its hole
             is 0.8 (up to 6 balls) or 0.95 (up to 12) in radius, so keep |y| within about 1.
  obstacles  regions that take a random obstacle set from content/prefabs/Prebuilds (keep pockets
             out of those regions: any set must fit)
  traps      caves placed by hand: region, x, y and either r (round) or w, h (rectangular), with a
             spinner {length, speed (degrees per second, + anticlockwise), physics (pushes balls
             through the physics engine, else turned by its transform)} and/or pegs [(x, y, r)]
             relative to the cave's centre
             (the same rule: inside the region's sand)
  goal_x, goal_w   the goal container's centre and width (default 0 and 3.6)
The goal is 80 % of the balls, so a level with few balls forgives few losses.
"""

LEVELS = [
    # 1: one pocket straight above the goal.
    {"regions": 3,
     "pockets": [{"region": 0, "x": 0, "y": 0.5, "balls": 10, "active": 1}]},
    # 2: a second pocket to wake on the way.
    {"regions": 4, "goal_x": 1.5,
     "pockets": [{"region": 0, "x": -1.0, "y": 0.5, "balls": 8, "active": 1},
                 {"region": 2, "x": 1.0, "y": 1.0, "balls": 6}]},
    # 3: three pockets, left, right, left.
    {"regions": 4,
     "pockets": [{"region": 0, "x": -2.5, "y": 0.8, "balls": 8, "active": 1},
                 {"region": 1, "x": 2.0, "y": -1.0, "balls": 6},
                 {"region": 3, "x": -1.0, "y": 0.75, "balls": 6}]},
    # 4: the first obstacle set between two pockets.
    {"regions": 5, "obstacles": [1],
     "pockets": [{"region": 0, "x": 0, "y": 0.8, "balls": 10, "active": 1},
                 {"region": 3, "x": -1.5, "y": 1.0, "balls": 8}]},
    # 5: a peg cave right on the short way down; dig round it.
    {"regions": 5,
     "pockets": [{"region": 0, "x": -2.0, "y": 0.8, "balls": 10, "active": 2},
                 {"region": 2, "x": 2.5, "y": 1.0, "balls": 7},
                 {"region": 3, "x": -2.5, "y": 0.25, "balls": 7}],
     "traps": [{"region": 1, "x": -0.6, "y": 0.45, "w": 2.6, "h": 1.4,
                "pegs": [(-0.7, 0.1, 0.2), (0.0, -0.2, 0.2), (0.7, 0.1, 0.2)]}]},
    # 6: a spinner that pushes (physics) guards the middle; an obstacle set below.
    {"regions": 7, "goal_x": -1.0, "obstacles": [4],
     "pockets": [{"region": 0, "x": 1.5, "y": 0.8, "balls": 10, "active": 1},
                 {"region": 2, "x": -2.0, "y": 1.0, "balls": 8},
                 {"region": 3, "x": 2.0, "y": -0.25, "balls": 8}],
     "traps": [{"region": 1, "x": 1.5, "y": -0.5, "r": 1.4,
                "spinner": {"length": 2.4, "speed": 120, "physics": True}}]},
    # 7: a spinner turned by its transform, and an obstacle set.
    {"regions": 7, "goal_x": 1.0, "obstacles": [1],
     "pockets": [{"region": 0, "x": -0.5, "y": 0.8, "balls": 12, "active": 1},
                 {"region": 3, "x": 2.5, "y": 0.75, "balls": 8},
                 {"region": 4, "x": -2.5, "y": -1.0, "balls": 8}],
     "traps": [{"region": 4, "x": 2.2, "y": 0.0, "r": 1.3,
                "spinner": {"length": 2.2, "speed": -100, "physics": False}}]},
    # 8: pockets far apart from side to side; the goal off to the left.
    {"regions": 7, "goal_x": -2.5,
     "pockets": [{"region": 0, "x": -3.2, "y": 0.8, "balls": 10, "active": 1},
                 {"region": 1, "x": 3.2, "y": -1.0, "balls": 8},
                 {"region": 3, "x": -3.2, "y": 0.25, "balls": 8},
                 {"region": 4, "x": 3.0, "y": -0.75, "balls": 6}],
     "traps": [{"region": 4, "x": -1.5, "y": -1.2, "w": 2.4, "h": 1.2,
                "pegs": [(-0.5, 0.0, 0.2), (0.5, 0.0, 0.2)]}]},
    # 9: two obstacle sets and a pushing spinner.
    {"regions": 8, "goal_x": 1.0, "obstacles": [1, 4],
     "pockets": [{"region": 0, "x": 2.0, "y": 0.8, "balls": 12, "active": 1},
                 {"region": 3, "x": -2.0, "y": 0.75, "balls": 8},
                 {"region": 6, "x": 1.5, "y": 1.0, "balls": 8}],
     "traps": [{"region": 6, "x": -2.5, "y": -0.5, "r": 1.3,
                "spinner": {"length": 2.2, "speed": -110, "physics": True}}]},
    # 10: small pockets: losing five balls (a pocket and one more) loses the level. A narrow goal
    # off to the right.
    {"regions": 8, "goal_x": 2.5, "goal_w": 3.0, "obstacles": [3],
     "pockets": [{"region": 0, "x": -2.0, "y": 0.8, "balls": 6, "active": 1},
                 {"region": 1, "x": 2.0, "y": -1.0, "balls": 4},
                 {"region": 4, "x": -1.5, "y": -0.5, "balls": 4},
                 {"region": 6, "x": 2.5, "y": 1.0, "balls": 4}],
     "traps": [{"region": 6, "x": -1.8, "y": 0.5, "r": 1.2,
                "spinner": {"length": 2.0, "speed": 90, "physics": False}},
               {"region": 7, "x": -1.5, "y": 0.5, "w": 2.4, "h": 1.2,
                "pegs": [(-0.5, 0.0, 0.2), (0.5, 0.0, 0.2)]}]},
    # 11: everything at once: pockets far apart, three obstacle sets, both kinds of spinner, a
    # narrow goal off-centre. Missing a whole pocket and one ball more loses the level.
    {"regions": 12, "goal_x": -2.8, "goal_w": 2.8, "obstacles": [1, 6, 10],
     "pockets": [{"region": 0, "x": 0.5, "y": 0.8, "balls": 6, "active": 1},
                 {"region": 3, "x": -3.0, "y": 0.75, "balls": 6},
                 {"region": 4, "x": 3.0, "y": -1.0, "balls": 6},
                 {"region": 7, "x": -2.5, "y": 0.25, "balls": 6},
                 {"region": 9, "x": 2.8, "y": 1.0, "balls": 6}],
     "traps": [{"region": 7, "x": 1.8, "y": -0.75, "r": 1.2,
                "spinner": {"length": 2.0, "speed": 100, "physics": True}},
               {"region": 8, "x": -2.0, "y": -0.75, "r": 1.2,
                "spinner": {"length": 2.0, "speed": -90, "physics": False}}]},
]
