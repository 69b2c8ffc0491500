#!/usr/bin/env python3
"""Every C++ file of the project follows .clang-format, as the clang-format that
`digdrop.sh setup` installs formats it.

  format_check.py ROOT [--fix]

Prints each file that differs and exits 1; --fix formats them in place instead."""
import pathlib
import shutil
import subprocess
import sys

FOLDERS = ["src", "tests", "bench", "fuzz", "tools"]
SUFFIXES = {".cpp", ".h"}
BINARY = "clang-format-14"  # the version setup installs; another formats some lines differently


def files(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SUFFIXES and "node_modules" not in path.parts:
                yield path


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    fix = "--fix" in sys.argv
    tool = shutil.which(BINARY)
    if tool is None:
        print(f"format_check: {BINARY} is not installed (./digdrop.sh setup installs it)")
        return 1
    paths = list(files(root))
    if fix:
        subprocess.run([tool, "-i", *map(str, paths)], check=True)
        return 0
    # One run over every file; --dry-run names each file that would change, line by line.
    run = subprocess.run([tool, "--dry-run", *map(str, paths)], capture_output=True, text=True)
    named = {line.split(":", 1)[0] for line in run.stderr.splitlines() if ": warning:" in line}
    drifted = [path.relative_to(root) for path in paths if str(path) in named]
    for path in drifted:
        print(f"format_check: {path} is not formatted (clang-format-14 -i {path})")
    if drifted:
        print(f"format_check: {len(drifted)} files differ; tests/format_check.py . --fix formats them")
    return 1 if drifted else 0


if __name__ == "__main__":
    sys.exit(main())
