#!/usr/bin/env python3
"""Kill soak: the game is killed (SIGKILL) again and again during autoplay on one data dir, and
after every kill a copy of the store (with its -wal) must be a healthy database whose progress
never went backwards. Most kills come at random moments, some in the first moments of a run while
the store is being opened; one in three is aimed at a durable write of the store, just before or
just after it commits (the store's DD_PREFS_KILL_AT_WRITE hook). The progress must have grown
over the soak, some aimed kills must have landed on their write, and a last run must start and
finish cleanly on what is left.

    tools/soak/kill_soak.py --binary build/release/digdrop --kills 560
    tools/soak/kill_soak.py --binary build/asan/digdrop --kills 20      # the test suite's short run

Exit status 0 when every check held; otherwise one line per failure on stderr and status 1.
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile

# Stored counts that only ever grow while the bot plays: it wins levels and collects coins,
# and never buys anything.
GROWING = ("TotalUnlockedLevels", "Money")
SCHEMA = ("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
          "CHECK(type IN ('int','float','string')), value NOT NULL)")


def inspect(data_dir, scratch):
    """Checks a copy of the store as a crash left it; returns (problems, values)."""
    store = os.path.join(data_dir, "prefs.sqlite")
    if not os.path.exists(store):
        return [], {}  # killed before the first open made it
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    for suffix in ("", "-wal"):
        if os.path.exists(store + suffix):
            shutil.copyfile(store + suffix, os.path.join(scratch, "prefs.sqlite" + suffix))
    problems = []
    db = sqlite3.connect(os.path.join(scratch, "prefs.sqlite"))
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        if check != [("ok",)]:
            problems.append("integrity_check: %r" % (check,))
        tables = db.execute("SELECT sql FROM sqlite_master WHERE name = 'prefs'").fetchall()
        if tables and tables[0][0] != SCHEMA:
            problems.append("prefs table is not ours: %r" % (tables[0][0],))
        values = {k: v for k, t, v in db.execute("SELECT key, type, value FROM prefs")
                  if t == "int"} if tables else {}
    except sqlite3.DatabaseError as e:
        problems.append("cannot read the copy: %s" % e)
        values = {}
    finally:
        db.close()
    leftovers = [n for n in os.listdir(data_dir) if ".damaged-" in n]
    if leftovers:
        problems.append("a store was judged damaged and moved aside: %s" % ", ".join(leftovers))
    return problems, values


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True, help="the digdrop program")
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--longest", type=float, default=2.0,
                        help="longest run before the kill, seconds of wall time")
    parser.add_argument("--data-dir", help="kept when given; a fresh temporary one otherwise")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    own_dir = args.data_dir is None
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="dd-soak-")
    scratch = tempfile.mkdtemp(prefix="dd-soak-copy-")
    failures = []
    start = inspect(data_dir, scratch)[1]
    best = {}
    aimed = landed = 0
    command = [args.binary, "--headless", "--scene", "Loader", "--autoplay", "--data-dir", data_dir]
    try:
        for kill in range(args.kills):
            env = dict(os.environ)
            env.pop("DD_PREFS_KILL_AT_WRITE", None)
            if kill % 3 == 2:
                # Aimed: the game kills itself at its Nth write, on either side of the commit.
                # Early writes are the start's bookkeeping, later ones the levels won.
                aimed += 1
                where = "%d:%s" % (rng.randint(1, 60), rng.choice(("before", "after")))
                env["DD_PREFS_KILL_AT_WRITE"] = where
                delay = args.longest + 10  # time enough to reach the write, even under a sanitizer
            else:
                # One kill in five comes within the first 50 ms: while the store is being opened.
                where = None
                delay = rng.uniform(0, 0.05) if rng.random() < 0.2 else rng.uniform(0, args.longest)
            game = subprocess.Popen(command + ["--seed", str(args.seed + kill)], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                game.wait(timeout=delay)
            except subprocess.TimeoutExpired:
                pass
            if where and game.returncode == -signal.SIGKILL:
                landed += 1
            elif game.returncode is not None:
                failures.append("kill %d: the game had already ended (status %s): %s" % (
                    kill, game.returncode, game.stderr.read().decode(errors="replace")[-400:]))
            game.send_signal(signal.SIGKILL)
            game.wait()
            game.stderr.close()
            problems, values = inspect(data_dir, scratch)
            for key in GROWING:
                if key in values and values[key] < best.get(key, values[key]):
                    problems.append("%s went back from %d to %d" % (key, best[key], values[key]))
                if key in values:
                    best[key] = max(best.get(key, values[key]), values[key])
            failures += ["kill %d after %.3f s: %s" % (kill, delay, p) for p in problems]

        # A clean restart on what the kills left goes on from the stored level.
        final = subprocess.run(command + ["--levels", "1", "--report"], capture_output=True,
                               text=True, timeout=600)
        if final.returncode != 0:
            failures.append("the last run failed (status %d): %s" % (final.returncode,
                                                                     final.stderr[-400:]))
        level = best.get("TotalUnlockedLevels", 1)  # past lvl 11 each level has its own scene
        if "scene lvl %d\n" % level not in final.stdout:
            failures.append("the last run did not start at level %d:\n%s" % (level, final.stdout))
        problems, values = inspect(data_dir, scratch)
        failures += ["after the last run: %s" % p for p in problems]
        if values.get("TotalUnlockedLevels", 1) < best.get("TotalUnlockedLevels", 1):
            failures.append("the last run lost progress")
        # A store that never keeps anything would pass every check above.
        for key in GROWING:
            if values.get(key, 0) <= start.get(key, 0):
                failures.append("%s did not grow over the soak (%s at the start, %s at the end)" %
                                (key, start.get(key, "none"), values.get(key, "none")))
        if aimed and not landed:
            failures.append("none of the %d kills aimed at a write landed on one" % aimed)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        if own_dir:
            shutil.rmtree(data_dir, ignore_errors=True)

    for failure in failures:
        print("kill_soak: " + failure, file=sys.stderr)
    print("kill_soak: %d kills, %d of %d aimed at writes landed on one, progress %s, %s" % (
        args.kills, landed, aimed,
        ", ".join("%s=%d" % kv for kv in sorted(best.items())) or "none stored",
        "FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
