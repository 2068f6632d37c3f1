#!/usr/bin/env python3
"""devhost's command line as a user meets it, run through scripts/wine-run in the suite's
Wine prefix (null graphics driver): usage and help, bad options, a cursor bar outside the
sample series, where each demo's list and format file come from, what it refuses before it
touches a file, the defaults found from the program's own folder, the values in their
formats, the README's demo output, the colour schemes, the page's size and
the display's DPI in the demo's picture, and `run` without a display. devhost's own messages are English (plain
ASCII); only the page's texts, the module's, and the check command's, which speak to
formula writers, are Chinese.

Usage: options_test.py PROJECT_DIR BUILD_DIR usage|lists|pictures
"""
import glob
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal

import sample_chart
from outcome import report
from picture import Image

PROJECT, BUILD, PART = sys.argv[1:4]
MODULE = "Z:" + os.path.join(BUILD, "Tarvimo.dll")
# What Wine's user folder holds of a temporary home that was not removed.
LEFT_HOMES = os.path.join(PROJECT, "build", "wineprefix", "drive_c", "users", "*", "Temp",
                          "tarvimo-devhost-*")
EMPTY_LIST = "这个插件是我tvr用来显示指标数值调试定式的"
PAGE_RANGE = r"WxH \(each side 1 to 4096\)"
# The sample observer file's last two texts on the page: an unknown name and its message.
SAMPLE_END = ["BOLL.UPPER", "指标不存在"]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def devhost(*args, cwd=PROJECT, program=os.path.join(BUILD, "devhost.exe")):
    result = subprocess.run(
        [os.path.join(PROJECT, "scripts", "wine-run"), program, *args],
        cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=100)
    return result.returncode, result.stdout.decode("utf-8", "replace"), \
        result.stderr.decode("utf-8", "replace")


failures = []


def check(what, ok, detail=""):
    if not ok:
        failures.append(f"{what} {detail}".rstrip())


def page_texts(stdout):
    """The texts the demo says the page drew, in order."""
    return [re.match(r" *\d+,\d+  (.*)", line).group(1) for line in stdout.splitlines()[1:]]


def usage_and_errors(work):
    out = "Z:" + os.path.join(work, "x.png")
    demo = ["demo", "--module", MODULE, "--out", out]
    empty = "not an empty one"
    close = os.path.join(work, "close.txt")
    write(close, b"CLOSE\r\n")
    none_rules, five_rules = os.path.join(work, "none.fmt"), os.path.join(work, "five.fmt")
    write(none_rules, b"*=0\r\n")
    write(five_rules, b"*=5\r\n")
    # (arguments, exit status, what stdout holds, what stderr holds): patterns searched for.
    cases = [
        ([], 2, r"^$", r"^usage: devhost COMMAND"),
        (["--help"], 0, r"^usage: devhost COMMAND.*\n  demo .*\n  run .*\n  check ", r"^$"),
        (["demo", "--help"], 0, r"^usage: devhost demo .*--observers FILE.*--format FILE.*"
                                r"--out PNG.*--colors dark\|light.*--page WxH.*--dpi N .*--help",
         r"^$"),
        (["run", "--help"], 0, r"^usage: devhost run .*--format FILE.*--colors dark\|light.*"
                               r"--dpi N ", r"^$"),
        (["run", "--bar", "3", "--help"], 0, r"^usage: devhost run ", r"^$"),
        # The check command speaks to formula writers, in Chinese.
        (["check", "--help"], 0, r"^用法：devhost check 文件 \[--names 名称文件\] \[--format 格式文件\] \[--warnings-only\]\n.*退出状态", r"^$"),
        (["check"], 2, r"^$",
         r"^devhost check: 缺少要检查的文件\n用法：devhost check 文件 \[--names 名称文件\] \[--format 格式文件\] \[--warnings-only\]\n$"),
        (["plot"], 2, r"^$", r"^devhost: unknown command plot \(devhost --help lists them\)\n$"),
        (["demo", "--frobnicate", "1"], 2, r"^$",
         r"^devhost demo: unknown option --frobnicate \(devhost demo --help lists them\)\n$"),
        (["run", "--out", "x.png"], 2, r"^$", r"^devhost run: unknown option --out "),
        (["demo", "-bar", "3"], 2, r"^$", r"^devhost demo: unknown option -bar "),
        (["demo", "--bar"], 2, r"^$", r"^devhost demo: --bar needs a value \(N\)\n$"),
        (["run", "--format"], 2, r"^$", r"^devhost run: --format needs a value \(FILE\)\n$"),
        # Given twice, an option's last value counts, the format file's too.
        (demo + ["--observers", "Z:" + close, "--format", "Z:" + none_rules, "--format",
                 "Z:" + five_rules], 0, r"\n +\d+,\d+  CLOSE\n +\d+,\d+  \d+\.\d{5}\n$", r"^$"),
        (["demo", "--bar", "12x"], 2, r"^$", r"^devhost demo: --bar takes N, not 12x\n$"),
        (["demo", "--bar", "99999999999"], 2, r"^$", r"--bar takes N, not 99999999999"),
        (["demo", "--colors", "blue"], 2, r"^$", r"--colors takes dark\|light, not blue\n$"),
        # A value out of range is refused with the range it must lie in.
        (["demo", "--page", "300"], 2, r"^$", rf"--page takes {PAGE_RANGE}, not 300\n$"),
        (["demo", "--page", "0x0"], 2, r"^$", rf"--page takes {PAGE_RANGE}, not 0x0\n$"),
        (["demo", "--page", "0x100"], 2, r"^$", rf"--page takes {PAGE_RANGE}, not 0x100\n$"),
        (["demo", "--page", "300x4097"], 2, r"^$", rf"--page takes {PAGE_RANGE}, not 300x4097\n$"),
        (["demo", "--page", "300x"], 2, r"^$", rf"--page takes {PAGE_RANGE}, not 300x\n$"),
        (["run", "--page", "-5x10"], 2, r"^$", rf"--page takes {PAGE_RANGE}, not -5x10\n$"),
        (["demo", "--dpi", "47"], 2, r"^$", r"^devhost demo: --dpi takes N from 48 to 960, not 47\n$"),
        (["demo", "--pin-bar", "-1"], 2, r"^$",
         r"^devhost demo: --pin-bar takes N from 0 up, not -1\n$"),
        (["run", "--dpi", "961"], 2, r"^$", r"^devhost run: --dpi takes N from 48 to 960, not 961\n$"),
        (demo + ["--bar", "-1"], 0, r"^cursor bar -1; ",
         r"^devhost: cursor bar -1 is outside the sample series \(bars 0 to 299\); the page "
         r"shows what the module shows for it\n$"),
        (demo + ["--bar", "300"], 0, r"^cursor bar 300; ", r"^devhost: cursor bar 300 is outside"),
        (demo + ["--bar", "0"], 0, r"^cursor bar 0; ", r"^$"),
        (demo + ["--bar", "299"], 0, r"^cursor bar 299; ", r"^$"),
        (demo + ["--module", "Z:" + os.path.join(work, "none.dll")], 1, r"^$",
         r"^devhost: cannot load Z:.*none\.dll\n$"),
        # A path that names nothing, absolute or relative, is called missing, with where a
        # relative one starts.
        (demo + ["--observers", "Z:" + os.path.join(work, "none.txt")], 1, r"^$",
         r"^devhost: no such file: Z:.*none\.txt \(paths are as Windows programs see them; "
         r"relative paths start at .*\)\n$"),
        (demo + ["--observers", "mine.txt"], 1, r"^$",
         r"^devhost: no such file: mine\.txt \(paths are as Windows programs see them; "
         r"relative paths start at Z:" + re.escape(PROJECT.replace("/", "\\")) + r"\)\n$"),
        (demo + ["--format", "Z:" + os.path.join(work, "none.fmt.txt")], 1, r"^$",
         r"^devhost: no such file: Z:.*none\.fmt\.txt \(paths are as Windows programs see them; "
         r"relative paths start at .*\)\n$"),
        # --replace-list alone, or without a home, is refused before anything is looked at.
        (demo + ["--replace-list"], 2, r"^$",
         r"^devhost demo: --replace-list needs --observers FILE or --format FILE, the file to put "
         r"in place of the home's; nothing was touched\n$"),
        (demo + ["--home", "Z:" + work, "--replace-list"], 2, r"^$",
         r"^devhost demo: --replace-list needs --observers FILE or --format FILE"),
        (demo + ["--observers", "Z:" + os.path.join(work, "x.txt"), "--replace-list"], 2, r"^$",
         r"^devhost demo: --replace-list replaces the files of a --home DIR, and none is given "
         r"\(without --home every run has a fresh temporary home\)\n$"),
        (demo + ["--format", "Z:" + os.path.join(work, "x.txt"), "--replace-list"], 2, r"^$",
         r"^devhost demo: --replace-list replaces the files of a --home DIR, and none is given"),
        # A folder given as the observer or format file is called a folder.
        (demo + ["--observers", "Z:" + work], 1, r"^$",
         r"^devhost: Z:.* is a folder, not an observer file\n$"),
        (demo + ["--format", "Z:" + work], 1, r"^$",
         r"^devhost: Z:.* is a folder, not a format file\n$"),
        # Wine's null driver shows no window: run says what to set instead of waiting.
        (["run", "--module", MODULE], 1, r"^$",
         r"^devhost run: Wine's graphics driver here is the null one.*\n"
         r"  TARVIMO_WINE_GRAPHICS=x11 scripts/wine-run build/win32/devhost.exe run\n"),
    ]
    # Every option with a value refuses an empty one.
    for command, options in [("demo", ["--bar", "--observers", "--format", "--out", "--home",
                                       "--module", "--colors", "--page", "--dpi"]),
                             ("run", ["--bar", "--observers", "--format", "--home", "--module",
                                      "--colors", "--page", "--dpi"])]:
        for option in options:
            cases.append(([command, option, ""], 2, r"^$",
                          rf"^devhost {command}: {option} needs a value \(.*\), {empty}\n$"))
    for args, status, stdout_pattern, stderr_pattern in cases:
        got_status, stdout, stderr = devhost(*args)
        what = "devhost " + " ".join(repr(a) if not a or " " in a else a for a in args)
        check(what, got_status == status, f"exited {got_status}, expected {status}")
        check(what, re.search(stdout_pattern, stdout, re.S),
              f"stdout {stdout[:300]!r} lacks {stdout_pattern!r}")
        check(what, re.search(stderr_pattern, stderr, re.S),
              f"stderr {stderr!r} lacks {stderr_pattern!r}")
        # The host's own messages; the page's texts after the demo's first line are the
        # module's.
        own = stderr + (stdout if got_status != 0 or "--help" in args else "")
        if args[:1] != ["check"]:
            check(what, own.isascii(), f"has a message not in English: {own!r}")


def where_lists_come_from(work):
    """A demo starts from the file it is given or the sample one, never from an earlier
    run's list; a temporary home is removed. A named home is used as it stands: without a
    Settings folder the page has an empty list and nothing is made there; its list and its
    format file are replaced only with --replace-list, and then the old file is kept beside
    it."""
    homes_before = set(glob.glob(LEFT_HOMES))
    mine = os.path.join(work, "mine.txt")
    with open(mine, "wb") as f:
        f.write(b"CLOSE\r\nKDJ.K\r\n")
    home = os.path.join(work, "home")
    settings = os.path.join(home, "Settings")
    observers = os.path.join(settings, "observers.txt")
    demo = ["demo", "--module", MODULE, "--out", "Z:" + os.path.join(work, "x.png"), "--bar", "7"]
    status, stdout, _ = devhost(*demo, "--observers", "Z:" + mine)
    check("demo --observers mine", status == 0 and
          page_texts(stdout)[1::2] == ["CLOSE", "KDJ.K"], f"drew {page_texts(stdout)}")
    status, stdout, _ = devhost(*demo)
    check("demo without --home after a run with --observers: the sample's lines",
          status == 0 and page_texts(stdout)[-2:] == SAMPLE_END,
          f"drew {page_texts(stdout)}")

    status, stdout, stderr = devhost(*demo, "--home", "Z:" + home)
    check("demo --home of a folder that does not exist", status == 0 and
          page_texts(stdout) == [EMPTY_LIST] and " does not exist: the page starts with an empty "
          "list" in stderr, f"exited {status}, drew {page_texts(stdout)}, said {stderr!r}")
    check("a home that did not exist is not made", not os.path.exists(home))

    os.makedirs(settings)
    status, stdout, stderr = devhost(*demo, "--home", "Z:" + home, "--observers", "Z:" + mine,
                                     "--replace-list")
    check("demo --home --observers mine --replace-list", status == 0 and
          page_texts(stdout)[1::2] == ["CLOSE", "KDJ.K"], f"drew {page_texts(stdout)}")
    check("a home with no list gets the file, and nothing beside it",
          sorted(os.listdir(settings)) == ["observers.txt"], str(os.listdir(settings)))

    with open(observers, "wb") as f:
        f.write(b"THE USER'S OWN\r\n")
    status, stdout, stderr = devhost(*demo, "--home", "Z:" + home, "--observers", "Z:" + mine,
                                     "--replace-list")
    kept = os.path.join(settings, "observers.txt.before-devhost")
    check("--replace-list says where the old list is",
          status == 0 and "the old list is kept as " in stderr, stderr)
    with open(kept, "rb") as f:
        check("the old list kept beside", f.read() == b"THE USER'S OWN\r\n")
    status, stdout, _ = devhost(*demo, "--home", "Z:" + home)
    check("demo --home HOME after the replacement: that list", status == 0 and
          page_texts(stdout)[1::2] == ["CLOSE", "KDJ.K"], f"drew {page_texts(stdout)}")
    with open(observers, "rb") as f:
        check("the named home's file", f.read() == b"CLOSE\r\nKDJ.K\r\n")

    # The format file goes in as the list does, and the user's own is kept beside it.
    rules = os.path.join(settings, "observers-format.txt")
    write(rules, b"*=5\r\n")
    status, stdout, stderr = devhost(*demo, "--home", "Z:" + home, "--format",
                                     "Z:" + write_rules(work, "zero.fmt", "*=0"), "--replace-list")
    check("demo --home --format FILE --replace-list: its formats, the old file kept",
          status == 0 and re.fullmatch(r"\d+", page_texts(stdout)[2]) and
          "the old format file is kept as " in stderr and
          read(rules + ".before-devhost") == b"*=5\r\n" and
          read(observers) == b"CLOSE\r\nKDJ.K\r\n",
          f"exited {status}, drew {page_texts(stdout)}, said {stderr!r}")
    left = set(glob.glob(LEFT_HOMES)) - homes_before
    check("temporary homes left behind", not left, str(sorted(left)))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def tree(folder):
    """Every file below the folder with its bytes."""
    return {os.path.relpath(os.path.join(top, name), folder): read(os.path.join(top, name))
            for top, _, names in os.walk(folder) for name in names}


def files_left_alone(work):
    """What devhost refuses is refused before it touches a file, and with the true cause: a
    --replace-list it cannot carry out, an observer or format file that is the home's own, a
    home that has no Settings folder, no list or format file, or does not exist, an --out that
    names anything but a picture; a home's own files stand through a demo; and a folder it
    makes for the picture is named."""
    mine = os.path.join(work, "alone", "mine.txt")
    write(mine, b"CLOSE\r\n")
    home = os.path.join(work, "alone", "home")
    own = os.path.join(home, "Settings", "observers.txt")
    write(own, b"THE USER'S OWN\r\n")
    bare = os.path.join(work, "alone", "bare")  # a home without Settings
    os.makedirs(bare)
    empty = os.path.join(work, "alone", "empty")  # a home with Settings and no list
    os.makedirs(os.path.join(empty, "Settings"))
    picture = os.path.join(work, "alone", "earlier.png")
    write(picture, PNG_SIGNATURE + b"an earlier picture")
    # The user's own format file, which devhost only ever reads, and another one.
    own_rules = os.path.join(home, "Settings", "observers-format.txt")
    write(own_rules, b"*=5\r\n")
    rules = os.path.join(work, "alone", "rules.txt")
    write(rules, b"*=0\r\n")
    demo = ["demo", "--module", MODULE]
    out = ["--out", "Z:" + picture]
    # (arguments, exit status, what stderr holds): a pattern searched for.
    cases = [
        (demo + out + ["--home", "Z:" + home, "--replace-list"], 2,
         r"--replace-list needs --observers FILE"),
        (demo + out + ["--home", "Z:" + home, "--observers", "Z:" + own, "--replace-list"], 1,
         r"^devhost: --observers Z:\S+ is the list of --home Z:\S+ itself: nothing to replace; "
         r"nothing was touched"),
        (demo + out + ["--home", "Z:" + bare, "--observers", "Z:" + mine], 1,
         r"^devhost: cannot put Z:\S+mine\.txt in as the home's list \(Settings\\observers\.txt\): "
         r"Z:\S+bare\\ has no Settings folder; nothing was touched\n$"),
        (demo + out + ["--home", "Z:" + bare, "--observers", "Z:" + mine, "--replace-list"], 1,
         r"Z:\S+bare\\ has no Settings folder; nothing was touched\n$"),
        (demo + out + ["--home", "Z:" + os.path.join(work, "alone", "none"), "--observers",
                       "Z:" + mine, "--replace-list"], 1,
         r"Z:\S+none\\ does not exist; nothing was touched\n$"),
        (demo + out + ["--home", "Z:" + empty, "--observers", "Z:" + mine], 1,
         r"^devhost: --home Z:\S+empty\\ has no list yet: add --replace-list to make --observers "
         r"FILE its list\n$"),
        (demo + out + ["--home", "Z:" + home, "--observers", "Z:" + mine], 1,
         r"^devhost: --home Z:\S+ holds its own list, which --observers would replace: add "
         r"--replace-list to replace it \(the old file is kept beside it\)\n$"),
        (demo + out + ["--home", "Z:" + home, "--format", "Z:" + rules], 1,
         r"^devhost: --home Z:\S+ holds its own format file, which --format would replace: add "
         r"--replace-list to replace it \(the old file is kept beside it\)\n$"),
        (demo + out + ["--home", "Z:" + empty, "--format", "Z:" + rules], 1,
         r"^devhost: --home Z:\S+empty\\ has no format file yet: add --replace-list to make "
         r"--format FILE its format file\n$"),
        (demo + out + ["--home", "Z:" + home, "--format", "Z:" + own_rules, "--replace-list"], 1,
         r"^devhost: --format Z:\S+ is the format file of --home Z:\S+ itself: nothing to "
         r"replace; nothing was touched \(leave out --format and --replace-list to start from "
         r"it\)\n$"),
        # The list would go in, but the format file cannot: neither does.
        (demo + out + ["--home", "Z:" + home, "--observers", "Z:" + mine, "--format",
                       "Z:" + own_rules, "--replace-list"], 1,
         r"^devhost: --format Z:\S+ is the format file of --home Z:\S+ itself: nothing to "
         r"replace; nothing was touched \(leave out --format to start from it\)\n$"),
        (demo + out + ["--home", "Z:" + bare, "--format", "Z:" + rules, "--replace-list"], 1,
         r"^devhost: cannot put Z:\S+rules\.txt in as the home's format file "
         r"\(Settings\\observers-format\.txt\): Z:\S+bare\\ has no Settings folder; nothing "
         r"was touched\n$"),
        # A named home's own files are used as they stand: the sample's are not put there.
        (demo + out + ["--home", "Z:" + home], 0, r"^$"),
        (demo + out + ["--home", "Z:" + mine], 0,
         r"^devhost: Z:\S+mine\.txt\\ is a file, not a folder: the page starts with an empty list"),
        (demo + ["--observers", "Z:" + mine, "--out", "Z:" + mine], 1,
         r"^devhost: --out Z:\S+mine\.txt names a file, not a PNG picture: nothing was written"),
        (demo + ["--home", "Z:" + home, "--out", "Z:" + own], 1,
         r"^devhost: --out Z:\S+ names a file, not a PNG picture: nothing was written"),
        (demo + ["--out", "Z:" + home], 1,
         r"^devhost: --out Z:\S+home names a folder, not a PNG picture: nothing was written"),
    ]
    for args, status, pattern in cases:
        before = tree(os.path.join(work, "alone"))
        got_status, _, stderr = devhost(*args)
        what = "devhost " + " ".join(args[3:])
        check(what, got_status == status, f"exited {got_status}, expected {status}")
        check(what, re.search(pattern, stderr), f"stderr {stderr!r} lacks {pattern!r}")
        after = tree(os.path.join(work, "alone"))
        if got_status == 0:  # the earlier picture is replaced; nothing else changes
            before.pop(os.path.relpath(picture, os.path.join(work, "alone")))
            after.pop(os.path.relpath(picture, os.path.join(work, "alone")))
        check(what, after == before, f"changed files: {sorted(set(after.items()) ^ set(before.items()))}")

    # An earlier picture is replaced by the new one.
    status, _, stderr = devhost(*demo, *out)
    check("demo --out over an earlier picture", status == 0 and stderr == "" and
          read(picture).startswith(PNG_SIGNATURE) and len(read(picture)) > 1000,
          f"exited {status}, said {stderr!r}")
    # Each folder made for the picture is named, the outermost first.
    made = os.path.join(work, "alone", "new", "deeper")
    status, _, stderr = devhost(*demo, "--out", "Z:" + os.path.join(made, "x.png"))
    expected = "".join(f"devhost: made the folder Z:{folder} for the picture\n" for folder in
                       (os.path.dirname(made), made))
    check("demo --out in folders that do not exist", status == 0 and stderr == expected,
          f"exited {status}, said {stderr!r}, expected {expected!r}")


def defaults_from_the_program(work):
    """The default module and sample list are found from devhost.exe's folder, not the folder
    it was started in; a copy of the program away from the source tree says where it looked."""
    png = "Z:" + os.path.join(work, "elsewhere.png")
    status, stdout, stderr = devhost("demo", "--out", png, cwd=work)
    check("demo started outside the project, with the default module and list",
          status == 0 and page_texts(stdout)[-2:] == SAMPLE_END, f"exited {status}, said {stderr!r}")
    away = os.path.join(work, "away", "build", "win32")
    os.makedirs(away)
    shutil.copy(os.path.join(BUILD, "devhost.exe"), away)
    status, _, stderr = devhost("demo", "--out", png, cwd=work,
                                program=os.path.join(away, "devhost.exe"))
    folder = re.escape("Z:" + away.replace("/", "\\") + "\\")
    sample = re.escape("Z:" + os.path.join(work, "away", "devhost", "sample", "observers.txt")
                       .replace("/", "\\"))
    pattern = (rf"^devhost: the sample observer file {sample} is missing \(the defaults are found "
               rf"from devhost\.exe's folder, {folder}\); give --observers FILE\n$")
    check("demo of a devhost.exe away from the source tree", status == 1 and
          re.search(pattern, stderr, re.I), f"exited {status}, said {stderr!r}, not {pattern!r}")
    mine = os.path.join(work, "away-mine.txt")
    write(mine, b"CLOSE\r\n")
    status, _, stderr = devhost("demo", "--out", png, "--module", MODULE, "--observers",
                                "Z:" + mine, cwd=work, program=os.path.join(away, "devhost.exe"))
    rules = re.escape("Z:" + os.path.join(work, "away", "devhost", "sample",
                                          "observers-format.txt").replace("/", "\\"))
    pattern = (rf"^devhost: the sample format file {rules} is missing \(the defaults are found "
               rf"from devhost\.exe's folder, {folder}\); give --format FILE\n$")
    check("demo --observers FILE of a devhost.exe away from the source tree", status == 1 and
          re.search(pattern, stderr, re.I), f"exited {status}, said {stderr!r}, not {pattern!r}")


def long_lists(work):
    """A demo of a long list names its first 500 texts and counts the rest, unless asked for
    every one."""
    many = os.path.join(work, "many.txt")
    with open(many, "wb") as f:
        f.write(b"".join(b"LINE%d\r\n" % i for i in range(400)))
    demo = ["demo", "--module", MODULE, "--out", "Z:" + os.path.join(work, "m.png"),
            "--observers", "Z:" + many]
    # The date, then each line's text and value.
    texts = 1 + 2 * 400
    status, stdout, _ = devhost(*demo)
    lines = stdout.splitlines()
    check("demo of 400 lines", status == 0 and len(lines) == 1 + 500 + 1 and
          lines[-1] == f"... and {texts - 500} texts more (--all-texts lists every one)" and
          lines[-2].endswith("  LINE249"), f"printed {len(lines)} lines, ending {lines[-2:]}")
    status, stdout, _ = devhost(*demo, "--all-texts")
    check("demo --all-texts of 400 lines", status == 0 and len(page_texts(stdout)) == texts and
          page_texts(stdout)[-2] == "LINE399", f"printed {len(stdout.splitlines())} lines")


def write_rules(work, name, *rules):
    """A format file of the rules, GBK with CR LF line ends; its path."""
    path = os.path.join(work, name)
    write(path, "".join(rule + "\r\n" for rule in rules).encode("gbk"))
    return path


def rules_of(path):
    """The format of each name and the default, read as the page reads the file: NAME=FORMAT
    a line, the first rule for a name standing, * the default; three decimals without one."""
    rules = {}
    with open(path, "rb") as f:
        for line in f.read().decode("gbk").split("\n"):
            name, _, form = line.strip().partition("=")
            if name.strip() and form.strip() in ("0", "1", "2", "3", "4", "5", "6", "万"):
                rules.setdefault(name.strip(), form.strip())
    return lambda name: rules.get(name, rules.get("*", "3"))


def value_text(value, form):
    """The value as the page writes it in the format: rounded half away from zero on the
    float's exact value; in 万 from 10,000 in magnitude and in 亿 from 100,000,000, with two
    decimals. No number is written as msvcrt's "%.3f" writes a quiet NaN in any format."""
    if math.isnan(value):
        return "1.#QO"
    exact = Decimal(value)
    unit = ""
    if form == "万":
        form = "2"
        for scale, name in ((10 ** 8, "亿"), (10 ** 4, "万")):
            if abs(exact) >= scale:
                exact, unit = exact / scale, name
                break
    text = str(exact.quantize(Decimal(1).scaleb(-int(form)), rounding=ROUND_HALF_UP))
    return text + unit


# The sample observer file's lines, each with the name its parse gives, its bar offset and
# when it is marked OK.
SAMPLE_LINES = [
    ("MA.MA1", "MA.MA1", 0, None),
    ("MA.MA1[1]", "MA.MA1", 1, None),
    ("MA.MA2>=15", "MA.MA2", 0, lambda v: v >= 15),
    ("KDJ.K>=50", "KDJ.K", 0, lambda v: v >= 50),
    ("KDJ.D<=50", "KDJ.D", 0, lambda v: v <= 50),
    ("RSI.RSI1<=30", "RSI.RSI1", 0, lambda v: v <= 30),
    ("MACD.MACD==0", "MACD.MACD", 0, lambda v: v == 0),
    ("一分钟线本股票KDJ.J在20至80之间", "KDJ.J", 0, lambda v: 20 <= v <= 80),
    ("CLOSE", "CLOSE", 0, None),
    ("VOL", "VOL", 0, None),
    ("BOLL.UPPER", None, 0, None),
]


def expected_page(bar, lines, format_of):
    """(x, y, text) of each line's two texts at the bar, after the header: the line at the
    left, its value at the least offset, 150 pixels in, or None where a longer text pushes
    it further."""
    values = sample_chart.lines()
    texts = []
    for row, (text, name, offset, holds) in enumerate(lines):
        y = 36 + 20 * row
        if name is None:
            shown = "指标不存在"
        else:
            value = values[name][bar - offset]
            shown = value_text(value, format_of(name)) + ("   OK" if holds and holds(value) else "")
        texts += [(16, y, text), (166 if text.isascii() else None, y, shown)]
    return texts


def drawn(stdout):
    """(x, y, text) of each text after the header, x None where the expectation leaves it."""
    return [(int(x), int(y), text) for x, y, text in
            (re.match(r" *(\d+),(\d+)  (.*)", line).groups() for line in stdout.splitlines()[2:])]


def formats_on_the_page(work):
    """Without --format the demo's page shows the sample format file's formats, and with it
    the given file's; a file of no rules gives every value three decimals. Each text at its
    place, worked out from the sample bars and the rules."""
    sample_rules = os.path.join(PROJECT, "devhost", "sample", "observers-format.txt")
    with open(os.path.join(PROJECT, "devhost", "sample", "observers.txt"), "rb") as f:
        check("the sample list is the one the test works out",
              f.read() == "".join(text + "\r\n" for text, *_ in SAMPLE_LINES).encode("gbk"))
    mine = os.path.join(work, "formats.txt")
    write(mine, b"CLOSE\r\nVOL[1]\r\nMA.MA1[2]\r\nOPEN\r\nHIGH\r\n")
    mine_lines = [("CLOSE", "CLOSE", 0, None), ("VOL[1]", "VOL", 1, None),
                  ("MA.MA1[2]", "MA.MA1", 2, None), ("OPEN", "OPEN", 0, None),
                  ("HIGH", "HIGH", 0, None)]
    rules = write_rules(work, "formats-rules.txt", "MA.MA1=6", "VOL=0", "OPEN=1", "VOL=万",
                        "*=4")
    no_rules = write_rules(work, "no-rules.txt")
    cases = [
        ("the sample list and format file", [], SAMPLE_LINES, rules_of(sample_rules)),
        ("--format FILE", ["--observers", "Z:" + mine, "--format", "Z:" + rules], mine_lines,
         rules_of(rules)),
        ("a --format FILE of no rules", ["--format", "Z:" + no_rules], SAMPLE_LINES,
         lambda name: "3"),
    ]
    for what, args, lines, format_of in cases:
        for bar in (250, 7):
            status, stdout, stderr = devhost("demo", "--module", MODULE, "--out",
                                             "Z:" + os.path.join(work, "f.png"), "--bar",
                                             str(bar), *args)
            want = expected_page(bar, lines, format_of)
            got = [(None if x is None else g[0],) + g[1:] for (x, *_), g in
                   zip(want, drawn(stdout))]
            check(f"demo of {what} at bar {bar}", status == 0 and got == want and
                  len(drawn(stdout)) == len(want) and
                  all(g[0] > 166 for (x, *_), g in zip(want, drawn(stdout)) if x is None),
                  f"exited {status} ({stderr!r}), drew {drawn(stdout)}, expected {want}")


def readme_demo_output(work):
    """The demo's output the README prints, as far as it goes, is the demo's."""
    with open(os.path.join(PROJECT, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    block = re.search(r"\n(    cursor bar 250; page painted into (\S+);.*?)\n         \.\.\.\n",
                      readme, re.S)
    if not block:
        check("the README's demo output", False, "not found")
        return
    png = "Z:" + os.path.join(work, "readme.png")
    status, stdout, _ = devhost("demo", "--out", png)
    shown = [line[4:] for line in block.group(1).split("\n")]
    printed = stdout.replace(png, block.group(2)).split("\n")
    check("the README's demo output", status == 0 and printed[:len(shown)] == shown,
          f"the README shows {shown}, the demo prints {printed[:len(shown)]}")


def colours_and_page_size(work):
    """The page takes the host's colours and the rectangle it is given: its background
    covers the chart's top grid line exactly as far as its width, and no further down than
    its height; its texts are blends of the scheme's text colour into its background."""
    empty = os.path.join(work, "empty.txt")
    open(empty, "wb").close()
    # The grid lines run across the chart at y = 20 + 500 * i / 4 (ChartPainter.cpp).
    grid_top, grid_second = 20, 145
    schemes = [
        # (options, page size, background, grid colour, a falling candle's colour)
        ([], (440, 270), (0, 0, 0), (90, 0, 0), (84, 255, 255)),
        (["--colors", "dark", "--page", "200x120"], (200, 120), (0, 0, 0), (90, 0, 0),
         (84, 255, 255)),
        (["--colors", "light", "--page", "300x100"], (300, 100), (255, 255, 255),
         (210, 210, 210), (0, 140, 60)),
    ]
    for options, (width, height), background, grid, down in schemes:
        png = os.path.join(work, "scheme.png")
        status, stdout, stderr = devhost("demo", "--module", MODULE, "--out", "Z:" + png,
                                         *options)
        what = f"demo {' '.join(options)}"
        if status != 0:
            check(what, False, f"exited {status}: {stderr}")
            continue
        image = Image.load_png(png)
        right, bottom = 6 + width, 6 + height
        # The line is dotted: its first dot after the page lies within a few pixels.
        after = [x for x in range(6, image.width) if image.pixel(x, grid_top) == grid]
        check(what, after and right <= after[0] < right + 4,
              f"the top grid line shows from x = {after[:1]}, the page ends at x = {right}")
        if bottom < grid_second:
            check(what, any(image.pixel(x, grid_second) == grid for x in range(6, right)),
                  "the second grid line is covered below the page")
        check(what, image.pixel(6, 6) == background and
              image.pixel(right - 1, bottom - 1) == background, "page corners")
        check(what, any(image.pixel(x, y) == down for x in range(image.width)
                        for y in range(300, 520, 4)), f"no falling candle in {down}")
        # The date's row: every pixel the text touched lies between background and text.
        text = [image.pixel(x, y) for x in range(16, 160) for y in range(16, 34)
                if image.pixel(x, y) != background]
        dark = background == (0, 0, 0)
        check(what, text and all((r == g >= b) if dark else (r == g <= b) for r, g, b in text),
              f"the date's pixels {sorted(set(text))[:8]}")
    # The empty-list message sits in a page of any size.
    status, stdout, _ = devhost("demo", "--module", MODULE, "--out",
                                "Z:" + os.path.join(work, "e.png"), "--observers", "Z:" + empty,
                                "--page", "120x40")
    check("demo of an empty list in a 120x40 page", status == 0 and
          page_texts(stdout) == [EMPTY_LIST], f"drew {page_texts(stdout)}")


def text_places(stdout):
    """(x, y) of each text the demo says the page drew, in order."""
    return [tuple(int(n) for n in re.match(r" *(\d+),(\d+)  ", line).groups())
            for line in stdout.splitlines()[1:]]


def font_at_dpi(work):
    """--dpi scales the chart font as a DPI-aware host does, 14 pixels at 96: at 192 the
    header's ink is about twice as tall, and the page's rows stand evenly apart by more
    than that, the first one pitch below the header; at the default the rows are 20 pixels
    apart as they always were. The same texts either way."""
    seen = {}
    for args in ([], ["--dpi", "192"]):
        png = os.path.join(work, "dpi.png")
        status, stdout, stderr = devhost("demo", "--module", MODULE, "--out", "Z:" + png, *args)
        what = f"demo {' '.join(args)}"
        if status != 0:
            check(what, False, f"exited {status}: {stderr}")
            return
        image = Image.load_png(png)
        places = text_places(stdout)
        tops = sorted({y for _, y in places})
        # The header's ink: the pixel rows between it and the first row that are not the
        # page's black background.
        ink = [y for y in range(tops[0], tops[1])
               if any(image.pixel(x, y) != (0, 0, 0) for x in range(16, 200))]
        seen[" ".join(args)] = (page_texts(stdout), tops, len(ink))
    texts96, tops96, ink96 = seen[""]
    check("demo at the default DPI: rows 20 apart below the header",
          tops96 == [16 + 20 * i for i in range(len(tops96))], str(tops96))
    texts192, tops192, ink192 = seen["--dpi 192"]
    check("demo --dpi 192: the same texts", texts192 == texts96, str(texts192))
    check("demo --dpi 192: the header's ink twice as tall", 1.7 * ink96 <= ink192 <= 2.3 * ink96,
          f"{ink192} pixels against {ink96}")
    pitches = {b - a for a, b in zip(tops192, tops192[1:])}
    check("demo --dpi 192: rows evenly apart, further than the font is tall",
          len(pitches) == 1 and min(pitches) > max(20, ink192), f"{tops192}, ink {ink192}")


def pinned_bar(work):
    """--pin-bar N pins bar N as the page's command does: the header gains the pinned bar's
    date and time, which the demo at bar N shows, and each row that shows a number gains the
    difference from its value at bar N, worked out from the sample bars; the other rows stay
    as they were."""
    texts = []
    for args in (["--bar", "250"], ["--bar", "240"], ["--bar", "250", "--pin-bar", "240"]):
        status, stdout, stderr = devhost("demo", "--module", MODULE, "--out",
                                         "Z:" + os.path.join(work, "pin.png"), *args)
        if status != 0:
            check("demo " + " ".join(args), False, f"exited {status}: {stderr}")
            return
        texts.append(page_texts(stdout))
    at250, at240, pinned = texts
    check("demo --pin-bar 240: the header", pinned[:1] == [at250[0] + "  对比 " + at240[0]],
          f"{pinned[:1]} against {at250[0]!r} and {at240[0]!r}")
    # Each row's texts as at bar 250, and after a number its difference from bar 240's value
    # in the line's format of the sample format file, with its sign.
    values = sample_chart.lines()
    format_of = rules_of(os.path.join(PROJECT, "devhost", "sample", "observers-format.txt"))
    expected = []
    for (text, name, offset, _), value in zip(SAMPLE_LINES, at250[2::2]):
        expected += [text, value]
        if name is not None:
            shown = value_text(values[name][250 - offset] - values[name][240 - offset],
                               format_of(name))
            expected.append(shown if shown.startswith("-") else "+" + shown)
    got = pinned[1:]
    same = got == expected
    check("demo --pin-bar 240: each number's difference after it", same,
          f"{got} against {expected}")


# The parts, each run as a test of its own so that none runs long on a slow machine.
PARTS = {
    "usage": [usage_and_errors],
    "lists": [where_lists_come_from, files_left_alone, defaults_from_the_program, long_lists,
              formats_on_the_page, readme_demo_output],
    "pictures": [colours_and_page_size, font_at_dpi, pinned_bar],
}


def main():
    work = tempfile.mkdtemp(prefix="tarvimo-options-test-")
    try:
        for part in PARTS[PART]:
            part(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report(f"options test, {PART}", failures)


if __name__ == "__main__":
    sys.exit(main())
