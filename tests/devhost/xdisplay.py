"""An X display of a test's own for `devhost run`: Xvfb on a free display number, managed by
Openbox, which Wine's X11 driver needs to close a window at once and to give a new window the
keyboard focus. Every wait is bounded."""
import os
import shlex
import subprocess
import time

OPENBOX_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox.xml")


class Failure(Exception):
    pass


def wait_for(what, ready, bound=20.0):
    """Polls ready() until it gives something true; fails naming what it waited for."""
    end = time.monotonic() + bound
    while True:
        value = ready()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"waited {bound:.0f} s for {what}")
        time.sleep(0.1)


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()


class Display:
    """Xvfb and Openbox, started on entry once both are ready, and stopped on exit."""

    def __init__(self, work, screen="1024x768x24"):
        self.work, self.screen = work, screen
        self.processes = []

    def __enter__(self):
        try:
            self.name = self._start_xvfb()
            self._start_window_manager()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            stop(process)

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten",
             "tcp"], pass_fds=(write_end,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.close(write_end)
        os.set_blocking(read_end, False)
        text = b""

        def named():
            nonlocal text
            try:
                text += os.read(read_end, 16)
            except BlockingIOError:
                pass
            return text.endswith(b"\n")

        try:
            wait_for("Xvfb to name its display", named)
        finally:
            os.close(read_end)
        return ":" + text.decode().strip()

    def _start_window_manager(self):
        ready = os.path.join(self.work, "window-manager-ready")
        openbox = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", OPENBOX_CONFIG, "--startup",
             "touch " + shlex.quote(ready)], env=dict(os.environ, DISPLAY=self.name),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(openbox)
        wait_for("Openbox to manage the display",
                 lambda: openbox.poll() is not None or os.path.exists(ready))
        if openbox.poll() is not None:
            raise Failure(f"openbox ended with {openbox.returncode} before managing the display")
