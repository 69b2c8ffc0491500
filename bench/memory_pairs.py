#!/usr/bin/env python3
"""Peak memory of the game against its yardsticks (bench/RESULTS.md, "Memory"): each run and its
reference in turn, round after round, so both see the same moment of the host.

    python3 bench/memory_pairs.py build/release [--rounds 3]

Headless: lvl 11 played through by the bot against empty_world (the game's libraries, an engine,
an empty physics world and an opened store). Windowed, when DISPLAY is set (Xvfb will do): the
first frame, the menu after 30 frames, and the menu with the music made and playing (SDL's dummy
sound device, 200 frames) against bare_window (an SDL window with a GL context that clears once);
shader_window (the same window compiling the game's two shader programs) shows what the GL driver
alone takes. Peak RSS as /usr/bin/time reports it.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def peak_kib(command, env=None):
    # Through /usr/bin/time: a child forked from Python would count Python's own pages, mapped
    # before the exec, in its peak.
    with tempfile.NamedTemporaryFile("r") as out:
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out.name] + command,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        if done.returncode != 0:
            sys.exit(f"memory_pairs: {' '.join(command)} failed ({done.returncode})")
        return int(out.read().split()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", help="the release build folder, e.g. build/release")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    game = os.path.join(args.build, "digdrop")
    bench = os.path.join(args.build, "bench")
    data = tempfile.mkdtemp(prefix="memory_pairs_")
    dummy = dict(os.environ, SDL_AUDIODRIVER="dummy")

    rows = [("headless lvl 11", 2.0, [os.path.join(bench, "empty_world"), data], None,
             [game, "--headless", "--scene", "lvl 11", "--autoplay", "--levels", "1",
              "--data-dir", data], None)]
    if os.environ.get("DISPLAY"):
        bare = [os.path.join(bench, "bare_window")]
        rows += [
            ("windowed, first frame", 1.3, bare, None, [game, "--frames", "1", "--data-dir", data],
             None),
            ("windowed, the menu up (30 frames)", 1.3, bare, None,
             [game, "--frames", "30", "--data-dir", data], None),
            ("windowed, music playing (dummy device, 200 frames)", 1.3, bare, None,
             [game, "--frames", "200", "--data-dir", data], dummy),
            ("shader_window (the GL driver alone)", None, bare, None,
             [os.path.join(bench, "shader_window")], None),
        ]
    else:
        print("memory_pairs: no DISPLAY, the windowed rows are left out", file=sys.stderr)

    print("| run | reference (MiB) | run (MiB) | ratio, median | goal |")
    print("|-----|-----------------|-----------|---------------|------|")
    for name, goal, ref, ref_env, run, run_env in rows:
        refs, runs = [], []
        for _ in range(args.rounds):
            refs.append(peak_kib(ref, ref_env) / 1024)
            runs.append(peak_kib(run, run_env) / 1024)
        ratio = statistics.median(r / b for r, b in zip(runs, refs))
        span = lambda v: f"{min(v):.1f}-{max(v):.1f}"
        print(f"| {name} | {span(refs)} | {span(runs)} | {ratio:.2f} | "
              f"{'<= ' + str(goal) if goal else ''} |")
    shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
