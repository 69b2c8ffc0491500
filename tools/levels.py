"""The level table read by make_content.py: one entry per level, lvl 1 first."""

# region: index from the top; x, y: pocket centre relative to its region; balls: how many;
# active: how many of them start active. obstacles: regions that take a random obstacle set.
LEVELS = [
    {"regions": 2, "pockets": [{"region": 0, "x": 0, "y": 0.5, "balls": 10, "active": 1}]},
    {"regions": 3, "goal_x": 1.5,
     "pockets": [{"region": 0, "x": -1.0, "y": 0.5, "balls": 8, "active": 1},
                 {"region": 1, "x": 1.0, "y": -0.5, "balls": 6}]},
]


