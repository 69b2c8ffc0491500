#!/usr/bin/env python3
"""Plays every level with the bot for seeds 1..10 and prints the curve's table (markdown): the
median time to win, the median length dug, and how often the bot took all the balls (three
stars) and at least 90 % (two).

    python3 tools/content/level_curve.py [BINARY]   # build/release/digdrop
"""
import json
import os
import re
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SEEDS = range(1, 11)
WON = re.compile(r"level (\d+) won collected=(\d+) goal=(\d+) t=([0-9.]+)")
CUT = re.compile(r"level (\d+) cut=([0-9.]+)")


def balls(n):
    path = os.path.join("content", "scenes", f"lvl {n}.json")
    with open(path) as f:
        return sum(1 for o in json.load(f)["objects"] if o.get("prefab") == "Ball")


def play(binary, seed):
    out = subprocess.run([binary, "--headless", "--validate-levels", "--seed", str(seed)],
                         capture_output=True, text=True).stdout
    if "11 passed, 0 failed" not in out:
        sys.exit(f"seed {seed}: the bot lost a level\n{out}")
    won = {int(m[0]): (int(m[1]), float(m[3]), int(m[2])) for m in WON.findall(out)}
    cut = {int(m[0]): float(m[1]) for m in CUT.findall(out)}
    return won, cut


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/release/digdrop"
    with ThreadPoolExecutor(4) as pool:
        runs = list(pool.map(lambda s: play(binary, s), SEEDS))
    print("| level | balls | goal | time to win (s) | cut (units) | 3 stars | 2+ stars |")
    print("|---|---|---|---|---|---|---|")
    for n in range(1, 12):
        total = balls(n)
        collected = [won[n][0] for won, _ in runs]
        t = statistics.median(won[n][1] for won, _ in runs)
        c = statistics.median(cut[n] for _, cut in runs)
        three = sum(k >= total for k in collected)
        two = sum(k * 10 >= total * 9 for k in collected)
        goal = runs[0][0][n][2]
        print(f"| {n} | {total} | {goal} | {t:.1f} | {c:.1f} | {three}/10 | {two}/10 |")


if __name__ == "__main__":
    main()
