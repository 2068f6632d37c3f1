#!/usr/bin/env python3
"""Each of the project's scripts answers --help with its usage and does nothing else: it
exits 0 and says nothing on stderr, where every script names each stage before it runs it.
(The build folder is not watched: the suite's other tests write there meanwhile.)
scripts/fuzz --help says how long its run takes: each fuzz target the build defines, for
FUZZ_SECONDS or its default.

Usage: script_help_test.py PROJECT_DIR
"""
import os
import re
import subprocess
import sys

from outcome import report

PROJECT = sys.argv[1]
SCRIPTS = ["test", "demo", "bench", "package", "fuzz", "record-bench", "guide-html"]


def main():
    failures = []
    for name in SCRIPTS:
        for flag in ("--help", "-h"):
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
    with open(os.path.join(PROJECT, "fuzz", "CMakeLists.txt")) as f:
        targets = len(re.findall(r"^tarvimo_add_fuzzer\(", f.read(), re.M))
    for seconds, env in ((600, {}), (7, {"FUZZ_SECONDS": "7"})):
        result = subprocess.run([os.path.join(PROJECT, "scripts", "fuzz"), "--help"],
                                env=dict(os.environ, **env), stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        said = f"{targets} targets x {seconds} s = {targets * seconds} s"
        if said not in result.stdout:
            failures.append(f"scripts/fuzz --help with {env or 'no FUZZ_SECONDS'} does not say "
                            f"{said!r}: {result.stdout!r}")
    return report("script help test", failures)


if __name__ == "__main__":
    sys.exit(main())
