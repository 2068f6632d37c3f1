#!/usr/bin/env python3
"""What `devhost run` says of the list when its window is closed, on a display of the test's
own: a run without --home whose page had no change says so, not that it saved a list, and
leaves no temporary home; a run on a list the module cannot write says what to do to save an
edit; a home's format file is never lost, only replaced by --format FILE with --replace-list
and then kept beside. Each window is closed with Alt+F4 as soon as it shows.

Usage: run_end_test.py PROJECT_DIR BUILD_DIR
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from outcome import report, stop_wineserver
from xdisplay import Display, Failure, wait_for

PROJECT, BUILD = sys.argv[1:3]
PREFIX = os.path.join(PROJECT, "build", "wineprefix-x11")
LEFT_HOMES = os.path.join(PREFIX, "drive_c", "users", "*", "Temp", "tarvimo-devhost-*")


def xdotool(env, *args):
    result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                            timeout=20)
    return result.stdout.split() if result.returncode == 0 else []


def run_and_close(env, *options):
    """devhost run with the options, its chart window closed with Alt+F4: what it printed."""
    devhost = subprocess.Popen(
        [os.path.join(PROJECT, "scripts", "wine-run"), os.path.join(BUILD, "devhost.exe"), "run",
         *options], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
        stderr=subprocess.PIPE)
    try:
        # The first run makes the Wine prefix: room for that.
        chart = wait_for("the chart window", lambda: devhost.poll() is not None or xdotool(
            env, "search", "--onlyvisible", "--name", "^Tarvimo devhost$"), 60)
        if devhost.poll() is not None:
            raise Failure(f"devhost ended with {devhost.returncode} before its window")
        xdotool(env, "windowfocus", "--sync", chart[0])
        xdotool(env, "key", "alt+F4")
        stdout, stderr = devhost.communicate(timeout=30)
    finally:
        if devhost.poll() is None:
            devhost.kill()
            devhost.wait()
    return devhost.returncode, stdout.decode("utf-8", "replace"), stderr.decode("utf-8", "replace")


def main():
    work = tempfile.mkdtemp(prefix="tarvimo-run-end-test-")
    home = os.path.join(work, "home")
    observers = os.path.join(home, "Settings", "observers.txt")
    os.makedirs(os.path.dirname(observers))
    with open(observers, "wb") as f:
        f.write(b"MA.MA1\r\n")
    os.chmod(observers, 0o444)
    # The user's format file, which no run may lose, and one to put in its place.
    rules = os.path.join(home, "Settings", "observers-format.txt")
    with open(rules, "wb") as f:
        f.write(b"*=5\r\n")
    other = os.path.join(work, "other-format.txt")
    with open(other, "wb") as f:
        f.write(b"*=0\r\n")
    listed = "Z:" + home + "\\Settings\\observers.txt"
    module = ["--module", "Z:" + os.path.join(BUILD, "Tarvimo.dll")]
    read_only = (
        f"{listed} is as it was: the module cannot write it (read-only, or held by another "
        "program), so a list changed in the editor was not saved and the list on disk is the old "
        f"one. To save an edit, clear the file's read-only flag (attrib -r {listed}, or untick "
        "Read-only in its Properties) or close the program that holds it, then edit the list "
        "again\n")
    # (options, what stdout is)
    cases = [
        (module, "the page had no change to save; its temporary home is removed now\n"),
        (module + ["--home", "Z:" + home], read_only),
        (module + ["--home", "Z:" + home, "--format", "Z:" + other, "--replace-list"], read_only),
    ]
    failures = []
    homes_before = set(glob.glob(LEFT_HOMES))
    try:
        with Display(work) as display:
            env = dict(os.environ, DISPLAY=display.name, TARVIMO_WINE_GRAPHICS="x11")
            env.pop("WINEPREFIX", None)
            try:
                for options, expected in cases:
                    what = "devhost run " + (" ".join(options[2:]) or "without --home")
                    status, stdout, stderr = run_and_close(env, *options)
                    if (status, stdout) != (0, expected):
                        failures.append(f"{what}: exited {status}, printed {stdout!r} "
                                        f"(stderr {stderr!r}), expected {expected!r}")
            finally:
                stop_wineserver(env, PREFIX)
        # The user's format file stood through the first run and is kept beside the new one.
        for path, expected in ((rules, b"*=0\r\n"), (rules + ".before-devhost", b"*=5\r\n")):
            with open(path, "rb") as f:
                if f.read() != expected:
                    failures.append(f"{path} does not hold {expected!r}")
        left = set(glob.glob(LEFT_HOMES)) - homes_before
        if left:
            failures.append(f"temporary homes left behind: {sorted(left)}")
    except Failure as failure:
        failures.append(str(failure))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("run end test", failures)


if __name__ == "__main__":
    sys.exit(main())
