#!/usr/bin/env python3
"""Measures a mix the game wrote through SDL's disk audio driver (signed 16-bit, interleaved
stereo, the device's rate) and says whether it stayed clean:

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw SDL_VIDEODRIVER=offscreen \\
        build/release/digdrop --scene "lvl 3" --autoplay --levels 1 --fixed-step
    python3 tools/audio/mix_check.py mix.raw [--rate 44100] [--max-peak 0.95]

or plays that run itself first (a window on SDL's offscreen video driver, the bot playing one
level with the music on, as on a fresh install) and then measures it:

    python3 tools/audio/mix_check.py --run build/release/digdrop [--scene "lvl 11"]

Prints the peak (fraction of full scale and dBFS), the clipped samples (at full scale either
way), the loudness (RMS, dBFS) over the whole mix and its quietest and loudest second, and the
share of seconds that are not silent. Exits 1 when the peak reaches --max-peak or any sample is
clipped, or (with --run) when a second after the first two is silent: the music must carry on
under the whole level. Exits 2 when the file holds no sound at all.
"""
import argparse
import array
import math
import os
import subprocess
import sys
import tempfile


def measure(path, rate):
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    n = len(samples)
    peak = max((abs(s) for s in samples), default=0)
    clipped = sum(1 for s in samples if s >= 32767 or s <= -32768)
    per_second = rate * 2
    seconds = []
    for start in range(0, n - per_second + 1, per_second):
        chunk = samples[start:start + per_second]
        seconds.append(math.sqrt(sum(s * s for s in chunk) / len(chunk)) / 32768)
    total = math.sqrt(sum(s * s for s in samples) / n) / 32768 if n else 0.0
    return {"seconds": n / per_second, "peak": peak / 32768, "clipped": clipped, "rms": total,
            "per_second": seconds}


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("raw", nargs="?")
    ap.add_argument("--run", metavar="BINARY")
    ap.add_argument("--scene", default="lvl 3")
    ap.add_argument("--rate", type=int, default=44100)
    ap.add_argument("--max-peak", type=float, default=0.95)
    args = ap.parse_args()
    if bool(args.raw) == bool(args.run):
        ap.error("give a mix file or --run BINARY")
    if args.run:
        with tempfile.TemporaryDirectory() as tmp:
            raw = os.path.join(tmp, "mix.raw")
            env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw, SDL_VIDEODRIVER="offscreen")
            done = subprocess.run([args.run, "--scene", args.scene, "--autoplay", "--levels", "1", "--fixed-step",
                                   "--seed", "1", "--data-dir", os.path.join(tmp, "data"), "--log"],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  timeout=600)
            if "disk device" not in done.stderr:
                print("the run opened no disk audio device:", done.stderr.strip()[-400:])
                return 2
            code = report(measure(raw, args.rate), args.max_peak)
            silent = [k for k, s in enumerate(measure(raw, args.rate)["per_second"]) if k >= 2 and s <= 0.001]
            if code == 0 and silent:
                print(f"FAIL: silent seconds {silent}: the music stopped")
                return 1
            return code
    return report(measure(args.raw, args.rate), args.max_peak)


def report(m, max_peak):
    audible = [s for s in m["per_second"] if s > 0.001]
    print(f"length {m['seconds']:.1f} s")
    print(f"peak {m['peak']:.3f} of full scale ({db(m['peak']):.1f} dBFS)")
    print(f"clipped samples {m['clipped']}")
    print(f"rms {db(m['rms']):.1f} dBFS")
    if m["per_second"]:
        print(f"seconds with sound {len(audible)} of {len(m['per_second'])}; "
              f"rms per second {db(min(m['per_second'])):.1f} to {db(max(m['per_second'])):.1f} dBFS")
    if m["peak"] == 0:
        print("no sound in the mix")
        return 2
    if m["clipped"] or m["peak"] >= max_peak:
        print(f"FAIL: the mix reaches {m['peak']:.3f} (limit {max_peak}) or clips")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
