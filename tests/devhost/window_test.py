#!/usr/bin/env python3
"""The development host's window driven as a person does, under a real X server: Xvfb on a
display of its own with Openbox managing it, `devhost run` through scripts/wine-run with
Wine's X11 driver, and real input events from xdotool. It moves the cursor bar with keys and
the mouse, opens the page's menu with a right click and chooses the editor's item, found by
its id, with Down and Enter, leaves the editor with Esc, opens the menu again and clicks the
item, adds a line through the host's picker, pastes from the X clipboard, presses OK,
chooses 复制数值 and reads the page's rows back from the clipboard, sees the page repaint, closes the window with Alt+F4 and checks the saved observer file byte for
byte. A screenshot of every step goes to SHOTS_DIR.

Usage: window_test.py PROJECT_DIR BUILD_DIR SHOTS_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from outcome import stop_wineserver
from screen import Screen
from xdisplay import Display, Failure, wait_for

PROJECT, BUILD, SHOTS = sys.argv[1:4]

# Xvfb starts with the pointer in the middle of the screen: here below the chart window, so
# that the cursor bar does not follow it when the window comes up.
SCREEN = "1600x1200x24"

# The chart as the host draws it at the default size (devhost/ChartLayout.h,
# devhost/ChartPainter.cpp): bars 7 pixels apart from x = 4, the cursor line 2 pixels into
# its bar, 960 / 7 = 137 bars in view, the first one 3/4 of them before the cursor.
BAR_PITCH, CHART_MARGIN, VIEW_BARS = 7, 4, 137
CURSOR_GREY = (200, 200, 200)  # the dark scheme's cursor line
BELOW_PRICES_Y = 530  # a row of the chart where only the cursor line is drawn: 10 from the foot
PAGE = (6, 6, 446, 276)  # the page's rectangle
PAGE_BACKGROUND = (0, 0, 0)
# The editor's and the copy's items in the page's menu, found by their ids among those
# devhost says it shows.
EDIT_COMMAND = 32771
COPY_COMMAND = 32772
MENU_SAID = "the page's menu holds the items"
# The page's rows: the date first, then one per observer line, 20 pixels apart from y = 16.
ROW_TOP, ROW_PITCH, ROW_TEXT_X = 16, 20, (16, 160)

# The editor and the picker as their templates place them, in dialog units: (x, y, w, h)
# of each control and the template's size, scaled by the size the dialog shows at.
EDITOR_CAPTION, EDITOR_UNITS = "指标数值显示", (270, 237)
EDITOR_ADD, EDITOR_PASTE, EDITOR_OK = (209, 10, 24, 29), (209, 86, 25, 29), (126, 216, 50, 14)
PICKER_CAPTION, PICKER_UNITS = "选择指标", (220, 180)
PICKER_OK = (106, 159, 50, 14)

START_LINES = [b"MA.MA1", b"CLOSE"]
PICKED = b"RSI.RSI2"  # the 14th line of the sample formula index
PICKER_DOWNS = 13
# Lines end at carriage returns and "&" joins pieces; a line already listed, in any letter
# case, is not added again.
CLIPBOARD = "KDJ.J>=80&VOL[2]\nma.ma1\n一分钟线本股票KDJ.J在20至80之间\n"
PASTED = [b"KDJ.J>=80", b"VOL[2]", "一分钟线本股票KDJ.J在20至80之间".encode("gbk")]


def bar_x(bar, first):
    return CHART_MARGIN + (bar - first) * BAR_PITCH + 2


class Session:
    def __init__(self, display, work):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, TARVIMO_WINE_GRAPHICS="x11")
        self.env.pop("WINEPREFIX", None)
        self.prefix = os.path.join(PROJECT, "build", "wineprefix-x11")
        self.screen = Screen(display)
        self.shot_count = 0
        self.work = work

    def xdotool(self, *args):
        try:
            result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                    text=True, timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure(f"xdotool {' '.join(args)} did not end within 20 s")
        return result.stdout.split() if result.returncode == 0 else []

    def window(self, name):
        """The visible X window of that exact title: (id, x, y, width, height), or None.

        A window found by the search may close before its geometry is asked; it is gone."""
        for wid in self.xdotool("search", "--onlyvisible", "--name", f"^{name}$"):
            shell = dict(line.split("=") for line in
                         self.xdotool("getwindowgeometry", "--shell", wid))
            if not {"X", "Y", "WIDTH", "HEIGHT"} <= shell.keys():
                continue
            return wid, int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), \
                int(shell["HEIGHT"])
        return None

    def shot(self, step):
        self.shot_count += 1
        image = self.screen.grab()
        image.save_png(os.path.join(SHOTS, f"{self.shot_count:02d}-{step}.png"))
        return image

    def click_control(self, dialog, units, control):
        """Clicks the middle of a dialog's control given in dialog units."""
        _, x, y, width, height = dialog
        cx, cy, cw, ch = control
        self.xdotool("mousemove", str(x + round((cx + cw / 2) * width / units[0])),
                     str(y + round((cy + ch / 2) * height / units[1])), "click", "1")


def start_devhost(session, home, log, *options):
    return subprocess.Popen(
        [os.path.join(PROJECT, "scripts", "wine-run"), os.path.join(BUILD, "devhost.exe"), "run",
         "--module", "Z:" + os.path.join(BUILD, "Tarvimo.dll"), "--home", "Z:" + home, *options],
        env=session.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)


def run_on_read_only_list(session):
    """A list the module cannot write: closing the window says so rather than "saved"."""
    home = os.path.join(session.work, "read-only-home")
    observers = os.path.join(home, "Settings", "observers.txt")
    os.makedirs(os.path.dirname(observers))
    with open(observers, "wb") as f:
        f.write(b"MA.MA1\r\n")
    os.chmod(observers, 0o444)
    with open(os.path.join(session.work, "read-only.log"), "wb") as log:
        devhost = start_devhost(session, home, log)
        try:
            chart = wait_for("the chart window on a read-only list", lambda: devhost.poll()
                             is not None or session.window("Tarvimo devhost"), 60)
            if devhost.poll() is not None:
                raise Failure(f"devhost ended with {devhost.returncode} before its window")
            session.xdotool("windowfocus", "--sync", chart[0])
            session.xdotool("key", "alt+F4")
            wait_for("devhost to end after Alt+F4", lambda: devhost.poll() is not None)
        finally:
            if devhost.poll() is None:
                devhost.kill()
    said = open(log.name, "rb").read().decode("utf-8", "replace")
    expect("what devhost says of a read-only list",
           re.search(r"observers\.txt is as it was: the module cannot write it \(read-only", said)
           is not None and "saved to" not in said, True)


def run(session):
    home = os.path.join(session.work, "home")
    os.makedirs(os.path.join(home, "Settings"))
    start = os.path.join(session.work, "start.txt")
    with open(start, "wb") as f:
        f.write(b"".join(line + b"\r\n" for line in START_LINES))
    log = open(os.path.join(session.work, "devhost.log"), "wb")
    # The sample format file, as the demo that works out the copy's texts has it.
    rules = os.path.join(PROJECT, "devhost", "sample", "observers-format.txt")
    devhost = start_devhost(session, home, log, "--observers", "Z:" + start, "--format",
                            "Z:" + rules, "--replace-list")
    try:
        drive(session, devhost, home, log.name)
    except Failure as failure:
        # A devhost that ended by itself before the test was done is the failure's cause.
        if devhost.poll() is not None:
            raise Failure(f"{failure} (devhost had ended with status {devhost.returncode})")
        raise
    finally:
        if devhost.poll() is None:
            devhost.kill()
        log.close()
        said = open(log.name, "rb").read().decode("utf-8", "replace")
        sys.stdout.write(said)
    # The home as it was given, then the module's own separators.
    observers = "Z:" + home + "\\Settings\\observers.txt"
    expect("what devhost says at the end", f"observer list saved to {observers}" in said, True)
    run_on_read_only_list(session)


def cursor_columns(session, chart, image, row=BELOW_PRICES_Y):
    """The columns of the chart's row drawn in the cursor's colour."""
    _, x, y, width, _ = chart
    return [cx for cx in range(width) if image.pixel(x + cx, y + row) == CURSOR_GREY]


def rows_with_text(chart, image, rows):
    """Which of the page's rows hold something other than the page's background."""
    _, x, y, _, _ = chart
    found = []
    for row in rows:
        top = ROW_TOP + row * ROW_PITCH
        if any(image.pixel(x + px, y + py) != PAGE_BACKGROUND
               for py in range(top, top + ROW_PITCH - 2)
               for px in range(*ROW_TEXT_X)):
            found.append(row)
    return found


def expect(what, got, wanted):
    if got != wanted:
        raise Failure(f"{what}: got {got!r}, expected {wanted!r}")


def open_page_menu(session, x, y, log):
    """Right-clicks the page of the chart window at (x, y): the menu's (id, x, y, width,
    height) once it shows, and the ids of its items, in order, as devhost says them."""
    said = log_text(log).count(MENU_SAID)
    before = session.xdotool("search", "--onlyvisible", "--name", "")
    session.xdotool("mousemove", str(x + 100), str(y + 100), "click", "3")
    menu = wait_for("the page's menu", lambda: [
        w for w in session.xdotool("search", "--onlyvisible", "--name", "") if w not in before])
    ids = wait_for("devhost to say the menu's items",
                   lambda: (lambda t: t.count(MENU_SAID) > said and t)(log_text(log)))
    ids = [int(i) for i in ids.rsplit(MENU_SAID, 1)[1].split("\n", 1)[0].split()]
    shell = dict(line.split("=") for line in
                 session.xdotool("getwindowgeometry", "--shell", menu[0]))
    return ((menu[0], int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]),
             int(shell["HEIGHT"])), ids)


def log_text(log):
    with open(log, "rb") as f:
        return f.read().decode("utf-8", "replace")


def item_of(ids, command):
    if command not in ids:
        raise Failure(f"the page's menu holds no item {command}: {ids}")
    return ids.index(command)


def editor_item(ids):
    return item_of(ids, EDIT_COMMAND)


def wait_for_chart(session, devhost):
    # The first run makes the Wine prefix: room for that.
    chart = wait_for("the chart window", lambda: devhost.poll() is not None or
                     session.window("Tarvimo devhost"), 120)
    if devhost.poll() is not None:
        raise Failure(f"devhost ended with {devhost.returncode} before showing its window")
    session.xdotool("windowfocus", "--sync", chart[0])
    return chart


def move_cursor(session, chart):
    """The cursor bar as the keys and the mouse move it; the bar it ends at."""
    _, x, y, _, _ = chart
    first = 250 - VIEW_BARS * 3 // 4
    image = wait_for("the first paint with the cursor at bar 250",
                     lambda: (lambda i: cursor_columns(session, chart, i) ==
                              [bar_x(250, first)] and i)(session.screen.grab()))
    session.shot("start")
    expect("page rows painted at the start", rows_with_text(chart, image, range(5)), [0, 1, 2])

    # Each move as the keys or the mouse give it, and the cursor bar it leads to with the
    # view it shows it in.
    moves = [
        ("left-key", ["key", "Left", "Left", "Left"], 247, first),
        ("end-key", ["key", "End"], 299, 299 - VIEW_BARS + 1),
        ("home-key", ["key", "Home"], 0, 0),
        ("right-key", ["key", "Right"], 1, 0),
        ("mouse-move", ["mousemove", str(x + 600), str(y + 400)], (600 - CHART_MARGIN) // 7, 0),
        ("mouse-click", ["mousemove", str(x + 800), str(y + 450), "click", "1"],
         (800 - CHART_MARGIN) // 7, 0),
    ]
    for step, events, bar, view_first in moves:
        session.xdotool(*events)
        wait_for(f"the cursor line at bar {bar} after {step}",
                 lambda: cursor_columns(session, chart, session.screen.grab()) ==
                 [bar_x(bar, view_first)])
        session.shot(step)
    return (800 - CHART_MARGIN) // 7


def resize(session, chart, bar):
    """The chart fills the window as it is resized, and keeps its first bar while the cursor
    bar stays in view. The pointer is off the window, which it would otherwise follow. The
    chart as it ends."""
    wid, x, y, _, _ = chart
    session.xdotool("mousemove", "1590", "1190")
    for step, (width, height), view_first in [("resize-smaller", (700, 400), bar - 700 // 7 + 1),
                                              ("resize-larger", (1100, 600), bar - 700 // 7 + 1)]:
        session.xdotool("windowsize", wid, str(width), str(height))
        chart = (wid, x, y, width, height)
        wait_for(f"the cursor line at bar {bar} across the {width}x{height} chart",
                 lambda: cursor_columns(session, chart, session.screen.grab(),
                                        height - 10) == [bar_x(bar, view_first)])
        image = session.shot(step)
        # The page stays where it was, painted over the chart with the same rows.
        expect(f"page rows painted at {width}x{height}", rows_with_text(chart, image, range(5)),
               [0, 1, 2])
    return chart


def open_editor(session, chart, bar, log):
    """The editor's item, found by its id, chosen with the keys: Down to it, then Enter
    opens the editor, which Esc closes again without a change; over the page the mouse
    leaves the cursor where it is. Then the item clicked: the editor it opens."""
    _, x, y, _, _ = chart
    _, ids = open_page_menu(session, x, y, log)
    session.shot("page-menu")
    expect("cursor after moving onto the page",
           cursor_columns(session, chart, session.screen.grab(), chart[4] - 10),
           [bar_x(bar, bar - 700 // 7 + 1)])
    session.xdotool("key", *["Down"] * (editor_item(ids) + 1), "Return")
    wait_for("the editor after Down and Enter in the menu", lambda: session.window(EDITOR_CAPTION))
    session.shot("editor-from-keys")
    session.xdotool("key", "Escape")
    wait_for("the editor to close after Esc", lambda: not session.window(EDITOR_CAPTION))

    # The items stand one below the other, each as tall as the others.
    (_, menu_x, menu_y, menu_width, menu_height), ids = open_page_menu(session, x, y, log)
    item_y = menu_y + menu_height * (2 * editor_item(ids) + 1) // (2 * len(ids))
    session.xdotool("mousemove", str(menu_x + menu_width // 2), str(item_y), "click", "1")
    editor = wait_for("the editor after clicking the menu item",
                      lambda: session.window(EDITOR_CAPTION))
    session.shot("editor")
    return editor


def edit_list(session, editor):
    """A line added through the host's picker, others pasted from the X clipboard, then OK."""
    session.click_control(editor, EDITOR_UNITS, EDITOR_ADD)
    picker = wait_for("the indicator picker after 增加", lambda: session.window(PICKER_CAPTION))
    session.xdotool("key", *["Down"] * PICKER_DOWNS)
    session.shot("picker")
    session.click_control(picker, PICKER_UNITS, PICKER_OK)
    wait_for("the picker to close", lambda: not session.window(PICKER_CAPTION))
    session.shot("picked")

    clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                 env=session.env, stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        clipboard.stdin.write(CLIPBOARD.encode())
        clipboard.stdin.close()
        wait_for("xclip to own the clipboard", lambda: subprocess.run(
            ["xclip", "-selection", "clipboard", "-o"], env=session.env, capture_output=True,
            timeout=10).stdout == CLIPBOARD.encode())
        listed = session.screen.grab()
        session.click_control(editor, EDITOR_UNITS, EDITOR_PASTE)
        wait_for("the editor's list to change after 粘帖",
                 lambda: session.screen.grab().rgb != listed.rgb)
        session.shot("pasted")
        session.click_control(editor, EDITOR_UNITS, EDITOR_OK)
        wait_for("the editor to close after OK", lambda: not session.window(EDITOR_CAPTION))
    finally:
        clipboard.kill()
        clipboard.wait()


def page_texts_at(bar, lines):
    """The texts the page draws for these lines at the cursor bar, as devhost's demo says
    them: the header, then each line and its value."""
    observers = os.path.join(BUILD, "window-test-copy-observers.txt")
    with open(observers, "wb") as f:
        f.write(b"".join(line + b"\r\n" for line in lines))
    env = dict(os.environ)
    env.pop("TARVIMO_WINE_GRAPHICS", None)
    result = subprocess.run(
        [os.path.join(PROJECT, "scripts", "wine-run"), os.path.join(BUILD, "devhost.exe"), "demo",
         "--module", "Z:" + os.path.join(BUILD, "Tarvimo.dll"), "--bar", str(bar),
         "--observers", "Z:" + observers, "--out", "Z:" + os.path.join(BUILD, "window-test-copy.png")],
        env=env, capture_output=True, timeout=120)
    os.remove(observers)
    if result.returncode != 0:
        raise Failure(f"devhost demo for the copy's texts exited {result.returncode}")
    return [re.match(r" *\d+,\d+  (.*)", line).group(1)
            for line in result.stdout.decode("utf-8").splitlines()[1:]]


def clipboard(session):
    """The formats the clipboard holds, its Unicode text and its text of the code page."""
    result = subprocess.run(
        [os.path.join(PROJECT, "scripts", "wine-run"), os.path.join(BUILD, "clipboard_formats.exe")],
        env=session.env, capture_output=True, text=True, timeout=60)
    said = dict(line.split(":", 1) for line in result.stdout.splitlines() if ":" in line)
    return ([int(f) for f in said.get("formats", "").split()],
            bytes.fromhex(said.get("unicode", "")).decode("utf-16-le"),
            bytes.fromhex(said.get("text", "")))


def copy_values(session, chart, log, lines):
    """End puts the cursor on the last bar, then 复制数值 is chosen from the page's menu with
    the keys: the clipboard holds the page's rows at that bar, each line, its value as the
    page draws it and OK where the page marks it, tab separated, in Unicode and in code page
    936, both put there by the page."""
    wid, x, y, _, _ = chart
    session.xdotool("windowfocus", "--sync", wid)
    session.xdotool("key", "End")
    _, ids = open_page_menu(session, x, y, log)
    texts = page_texts_at(299, lines)
    rows = [texts[0]]
    for line, value in zip(texts[1::2], texts[2::2]):
        marked = value.endswith("   OK")
        rows.append(f"{line}\t{value[:-5] if marked else value}\t{'OK' if marked else ''}")
    expected = "".join(row + "\r\n" for row in rows)
    session.xdotool("key", *["Down"] * (item_of(ids, COPY_COMMAND) + 1), "Return")
    seen = []
    try:
        formats, unicode, text = wait_for(
            "the page's rows on the clipboard after 复制数值",
            lambda: (lambda c: seen.append(c) or (c[1] == expected and c))(clipboard(session)))
    except Failure:
        raise Failure(f"the clipboard held {seen[-1:]!r}, expected {expected!r}")
    expect("the copy's text in code page 936", text, expected.encode("gbk"))
    expect("the formats the copy put first", formats[:2], [13, 1])


def close_and_check(session, chart, devhost, home):
    """The page repainted with every line; Alt+F4 ends devhost, which saved the file."""
    lines = START_LINES + [PICKED] + PASTED
    rows = range(len(lines) + 2)
    wait_for("the page to repaint with every line", lambda: (
        lambda i: rows_with_text(chart, i, rows) == list(range(len(lines) + 1)) and i)(
            session.screen.grab()))
    session.shot("after-ok")

    session.xdotool("windowfocus", "--sync", chart[0])
    session.xdotool("key", "alt+F4")
    wait_for("devhost to end after Alt+F4", lambda: devhost.poll() is not None)
    expect("devhost's exit status", devhost.returncode, 0)
    with open(os.path.join(home, "Settings", "observers.txt"), "rb") as f:
        expect("the saved observer file", f.read(), b"".join(line + b"\r\n" for line in lines))


def drive(session, devhost, home, log):
    chart = wait_for_chart(session, devhost)
    bar = move_cursor(session, chart)
    chart = resize(session, chart, bar)
    edit_list(session, open_editor(session, chart, bar, log))
    copy_values(session, chart, log, START_LINES + [PICKED] + PASTED)
    close_and_check(session, chart, devhost, home)


def main():
    os.makedirs(SHOTS, exist_ok=True)
    for name in os.listdir(SHOTS):
        os.remove(os.path.join(SHOTS, name))
    work = tempfile.mkdtemp(prefix="tarvimo-window-test-")
    session = None
    try:
        # Wine's X11 driver needs the window manager the display comes with: it gives a new
        # window the keyboard focus only through one, and before it withdraws a closing
        # window it waits up to 2 s for the window manager to have marked it as shown.
        with Display(work, SCREEN) as display:
            session = Session(display.name, work)
            try:
                run(session)
                print("window test passed; screenshots in", SHOTS)
                return 0
            except Failure as failure:
                try:
                    session.shot("failure")
                except Exception:
                    pass
                print("window test failed:", failure, "; screenshots in", SHOTS)
                return 1
            finally:
                # The prefix's server and every Wine process in it, before the display goes.
                stop_wineserver(session.env, session.prefix)
    except Failure as failure:
        print("window test failed:", failure)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
