#!/usr/bin/env python3
"""scripts/demo on a cold build: in a copy of the project without its build folder, it
says what it does in one line per stage (install, configure, build, run), builds only the
development host and the module, and renders the page.

Usage: demo_script_test.py PROJECT_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

from outcome import report, stop_wineserver

PROJECT = sys.argv[1]
STAGES = ["install", "configure", "build", "run"]


def main():
    work = tempfile.mkdtemp(prefix="tarvimo-demo-script-test-")
    copy = os.path.join(work, "project")
    shutil.copytree(PROJECT, copy, ignore=lambda folder, names: [
        name for name in names if folder == PROJECT and name in ("build", ".git")])
    env = dict(os.environ)
    env.pop("WINEPREFIX", None)
    failures = []
    try:
        result = subprocess.run([os.path.join(copy, "scripts", "demo"), "--bar", "20"], env=env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=280)
        stdout, stderr = result.stdout.decode(), result.stderr.decode()
        said = [line.split(":")[1].strip() for line in stderr.splitlines()
                if line.startswith("demo: ")]
        if result.returncode != 0:
            failures.append(f"exited {result.returncode}")
        if "wine-run: making the Wine prefix " not in stderr:
            failures.append("nothing said while the new prefix was made")
        if said != STAGES:
            failures.append(f"stages said {said}, expected {STAGES}")
        if not stdout.startswith("cursor bar 20; page painted into build\\demo\\page.png;"):
            failures.append(f"stdout {stdout[:200]!r}")
        binaries = sorted(name for name in os.listdir(os.path.join(copy, "build", "win32"))
                          if name.endswith((".exe", ".dll")))
        if binaries != ["Tarvimo.dll", "devhost.exe"]:
            failures.append(f"built {binaries}, expected only Tarvimo.dll and devhost.exe")
        if not os.path.isfile(os.path.join(copy, "build", "demo", "page.png")):
            failures.append("no build/demo/page.png")
        if failures:
            sys.stdout.write(stderr)
    finally:
        stop_wineserver(env, os.path.join(copy, "build", "wineprefix"))
        shutil.rmtree(work, ignore_errors=True)
    return report("demo script test", failures)


if __name__ == "__main__":
    sys.exit(main())
