#!/usr/bin/env python3
"""scripts/record-bench, which scripts/bench --record runs: a run's tables go between the
document's two marker lines as a literal block, in place of the run before; every other
byte of the document stays; a document without the markers, or a table it cannot read,
leaves the document as it was and nothing beside it.

Usage: record_bench_test.py PROJECT_DIR
"""
import os
import subprocess
import sys
import tempfile

from outcome import report

PROJECT = sys.argv[1]
BEGIN = b"<!-- scripts/bench --record writes from here -->\n"
END = b"<!-- scripts/bench --record writes up to here -->\n"
BEFORE = "# Benchmarks\r\n\n`x` 中文 <!-- scripts/bench -->\n".encode("utf-8")
AFTER = b"\nafter the run\n"
TABLE = "scripts/bench, 2026-12-25\nparse\t 5.97  4.00 above goal  \n中文\n".encode("utf-8")
OTHER_TABLE = b"second run\n"


def recorded(table):
    return BEFORE + BEGIN + b"\n```\n" + table + b"```\n\n" + END + AFTER


def run(folder, doc_bytes, table_name, table_bytes):
    """Writes the document and table, runs the script; its exit status, the document's bytes
    after, and the names the folder holds."""
    doc = os.path.join(folder, "benchmarks.md")
    with open(doc, "wb") as out:
        out.write(doc_bytes)
    if table_bytes is not None:
        with open(os.path.join(folder, table_name), "wb") as out:
            out.write(table_bytes)
    result = subprocess.run([os.path.join(PROJECT, "scripts", "record-bench"),
                             os.path.join(folder, table_name), doc],
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    with open(doc, "rb") as document:
        after = document.read()
    return result.returncode, after, sorted(os.listdir(folder))


def main():
    failures = []
    # (what, document, table's bytes or None for no table, exit status, document after)
    cases = [
        ("first record", BEFORE + BEGIN + END + AFTER, TABLE, 0, recorded(TABLE)),
        ("a run replaces the one before", recorded(TABLE), OTHER_TABLE, 0, recorded(OTHER_TABLE)),
        ("no end marker", BEFORE + BEGIN + AFTER, TABLE, 1, BEFORE + BEGIN + AFTER),
        ("markers the wrong way round", BEFORE + END + BEGIN + AFTER, TABLE, 1,
         BEFORE + END + BEGIN + AFTER),
        ("no table", BEFORE + BEGIN + END + AFTER, None, 1, BEFORE + BEGIN + END + AFTER),
    ]
    for what, doc_bytes, table_bytes, status, expected in cases:
        with tempfile.TemporaryDirectory() as folder:
            code, after, names = run(folder, doc_bytes, "ratios.txt", table_bytes)
            held = ["benchmarks.md"] + (["ratios.txt"] if table_bytes is not None else [])
            if code != status:
                failures.append(f"{what}: exit status {code}, not {status}")
            if after != expected:
                failures.append(f"{what}: the document reads {after!r}, not {expected!r}")
            if names != held:
                failures.append(f"{what}: the folder holds {names}, not {held}")
    return report("record-bench test", failures)


if __name__ == "__main__":
    sys.exit(main())
