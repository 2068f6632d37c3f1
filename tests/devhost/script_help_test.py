#!/usr/bin/env python3
"""Each of the project's scripts answers --help with its usage and does nothing else: it
exits 0 at once, says nothing on stderr, where every script names the stages it runs, and
leaves the build folder as it was.

Usage: script_help_test.py PROJECT_DIR
"""
import os
import subprocess
import sys

from outcome import report

PROJECT = sys.argv[1]
SCRIPTS = ["test", "demo", "bench", "package", "fuzz"]


def build_listing():
    """The names and modification times of the build folder's top two levels."""
    build = os.path.join(PROJECT, "build")
    listing = {}
    for folder, names, files in os.walk(build):
        if folder.count(os.sep) - build.count(os.sep) >= 2:
            names[:] = []
        for name in names + files:
            path = os.path.join(folder, name)
            listing[path] = os.lstat(path).st_mtime_ns
    return listing


def main():
    failures = []
    for name in SCRIPTS:
        for flag in ("--help", "-h"):
            before = build_listing()
            result = subprocess.run([os.path.join(PROJECT, "scripts", name), flag],
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
            what = f"scripts/{name} {flag}"
            stdout = result.stdout.decode("utf-8", "replace")
            if result.returncode != 0:
                failures.append(f"{what} exited {result.returncode}")
            if not stdout.startswith(f"usage: scripts/{name}"):
                failures.append(f"{what} printed {stdout[:200]!r}, not its usage")
            if result.stderr:
                failures.append(f"{what} ran something: {result.stderr[:200]!r}")
            if build_listing() != before:
                failures.append(f"{what} changed the build folder")
    return report("script help test", failures)


if __name__ == "__main__":
    sys.exit(main())
