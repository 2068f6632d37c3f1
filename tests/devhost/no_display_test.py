#!/usr/bin/env python3
"""`devhost run` where no window can be shown ends at once and says what to set: under Wine's
null graphics driver (scripts/wine-run's default) it names the X11 setting, and under the
X11 driver with DISPLAY unset or naming no running X server it names DISPLAY. Each run is
bounded; a run that waits for input that cannot come fails the test instead of hanging it.
No run leaves a temporary home behind.

Usage: no_display_test.py PROJECT_DIR BUILD_DIR
"""
import glob
import os
import re
import subprocess
import sys

from outcome import report, stop_wineserver

PROJECT, BUILD = sys.argv[1:3]
MODULE = "Z:" + os.path.join(BUILD, "Tarvimo.dll")
BOUND = 60  # seconds; the first run in a new prefix makes it

# The first run in a new prefix says that it makes it.
MAKING_PREFIX = r"^(?:wine-run: making the Wine prefix .* \(first run only, a few seconds\)\n)?"
NULL_DRIVER = (MAKING_PREFIX + r"devhost run: Wine's graphics driver here is the null one, which shows no "
               r"window\. Run it with Wine's X11 driver on an X display:\n"
               r"  TARVIMO_WINE_GRAPHICS=x11 scripts/wine-run build/win32/devhost\.exe run\n"
               r"with DISPLAY set \(without a screen: Xvfb :99 &, DISPLAY=:99 and a window manager, "
               r"openbox &\)\.\n$")
NO_DISPLAY = (MAKING_PREFIX + r"devhost run: cannot create the chart window: Wine's X11 driver reached no X "
              r"display\. Set DISPLAY to a running X server \(without a screen: Xvfb :99 &, "
              r"DISPLAY=:99 and a window manager, openbox &\) and run it again\.\n$")


def free_display():
    """A display number no X server on this machine holds."""
    for number in range(170, 400):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}") or
                os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise RuntimeError("no free display number")


def prefix(graphics):
    return os.path.join(PROJECT, "build", "wineprefix" if graphics == "null" else
                        "wineprefix-" + graphics)


def left_homes(graphics):
    return set(glob.glob(os.path.join(prefix(graphics), "drive_c", "users", "*", "Temp",
                                      "tarvimo-devhost-*")))


def main():
    dead = free_display()
    # (Wine graphics driver, DISPLAY or None for unset, what stderr says)
    cases = [("null", None, NULL_DRIVER), ("null", dead, NULL_DRIVER), ("x11", None, NO_DISPLAY),
             ("x11", dead, NO_DISPLAY)]
    failures = []
    homes_before = {graphics: left_homes(graphics) for graphics in ("null", "x11")}
    try:
        for graphics, display, stderr_pattern in cases:
            what = f"devhost run, {graphics} driver, DISPLAY {display or 'unset'}:"
            env = dict(os.environ, TARVIMO_WINE_GRAPHICS=graphics)
            env.pop("WINEPREFIX", None)
            env.pop("DISPLAY", None)
            if display:
                env["DISPLAY"] = display
            try:
                result = subprocess.run(
                    [os.path.join(PROJECT, "scripts", "wine-run"),
                     os.path.join(BUILD, "devhost.exe"), "run", "--module", MODULE],
                    cwd=PROJECT, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                    timeout=BOUND)
            except subprocess.TimeoutExpired:
                failures.append(f"{what} still running after {BOUND} s")
                continue
            stdout = result.stdout.decode("utf-8", "replace")
            stderr = result.stderr.decode("utf-8", "replace")
            if result.returncode != 1:
                failures.append(f"{what} exited {result.returncode}, expected 1")
            if stdout:
                failures.append(f"{what} stdout {stdout!r}")
            if not re.search(stderr_pattern, stderr):
                failures.append(f"{what} stderr {stderr!r}")
        for graphics, before in homes_before.items():
            left = left_homes(graphics) - before
            if left:
                failures.append(f"temporary homes left behind: {sorted(left)}")
    finally:
        # The X11 prefix's server, which the window test also uses; the null prefix's is
        # the suite's.
        stop_wineserver(os.environ, prefix("x11"))
    return report("no-display test", failures)


if __name__ == "__main__":
    sys.exit(main())
